// See xlsx_reader.h. The parts are plain XML written by one library, so a few string scans
// do; this is test code and says so when a part is missing rather than guessing.
#include "platform/sheet/testing/xlsx_reader.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/service/run_command.h"

namespace velk::sheet::testing {
namespace {

namespace fs = std::filesystem;

// A part that cannot be opened reads as an empty string, which ReadParts takes for a missing part.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// XML entities and the "_xHHHH_" escapes of control characters, back to UTF-8.
std::string Unescape(const std::string& s) {
  // At each position an entity is tried first, then a "_x" escape, and otherwise the byte is
  // copied. It is a single pass, so "&amp;lt;" becomes "&lt;", not "<".
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool done = false;
    for (const auto& [entity, text] : kEntities) {
      if (s.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
        out += text;
        i += std::char_traits<char>::length(entity);
        done = true;
        break;
      }
    }
    // An escape is exactly seven bytes: "_x", four hex digits and "_". Only codes below 0x80
    // become one byte ("_x000D_" gives a carriage return); any other is copied as it stands.
    if (!done && s.compare(i, 2, "_x") == 0 && i + 7 <= s.size() && s[i + 6] == '_') {
      char* end = nullptr;
      const std::string hex = s.substr(i + 2, 4);
      const long code = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 4 && code < 0x80) {
        out += static_cast<char>(code);
        i += 7;
        done = true;
      }
    }
    if (!done) out += s[i++];
  }
  return out;
}

// The value of attribute `name` in the opening tag `tag` ("" when absent).
std::string Attr(const std::string& tag, const std::string& name) {
  // The leading space keeps a name from matching the end of a longer one, so looking for t does
  // not hit ht="...". Without a closing quote the value runs to the end of the tag.
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return Unescape(tag.substr(start, tag.find('"', start) - start));
}

// Every element `name` of `xml`: its opening tag and its content ("" when self-closing).
struct Element {
  std::string tag;
  std::string content;
};

std::vector<Element> Elements(const std::string& xml, const std::string& name) {
  std::vector<Element> found;
  const std::string open = "<" + name;
  const std::string close = "</" + name + ">";
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const char next = xml[at + open.size()];
    if (next != ' ' && next != '>' && next != '/') continue;  // a longer name ("<cols")
    const std::size_t tagEnd = xml.find('>', at);
    // A tag without ">" or an element without its closing tag ends the scan, keeping what was
    // found so far.
    if (tagEnd == std::string::npos) break;
    Element e{xml.substr(at, tagEnd - at + 1), {}};
    if (xml[tagEnd - 1] != '/') {
      const std::size_t end = xml.find(close, tagEnd);
      if (end == std::string::npos) break;
      e.content = xml.substr(tagEnd + 1, end - tagEnd - 1);
    }
    found.push_back(std::move(e));
  }
  return found;
}

// The joined texts of every <t> inside `xml` (a plain string or the runs of a rich one).
std::string TextsOf(const std::string& xml) {
  std::string text;
  for (const Element& t : Elements(xml, "t")) text += Unescape(t.content);
  return text;
}

std::vector<std::string> SharedStrings(const std::string& xml) {
  std::vector<std::string> strings;
  // Strings keep their order in the part, which is the index a t="s" cell stores. Without the part
  // the list is empty and such cells read as "".
  for (const Element& si : Elements(xml, "si")) strings.push_back(TextsOf(si.content));
  return strings;
}

// What each cell format (the s="N" of a cell) draws: bold or not, and its number format.
struct CellStyle {
  bool bold = false;
  std::string numberFormat = "General";
};

// The number format codes by id: the spreadsheet's built-in ones a writer refers to by id
// alone, and the file's own.
std::map<int, std::string> NumberFormats(const std::string& styles) {
  // Built-in ids 0 to 4 are filled in because a style may name them by id without the file
  // defining them. The file's own numFmt entries are added, or override by id.
  std::map<int, std::string> codes = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
  for (const Element& f : Elements(styles, "numFmt"))
    codes[std::atoi(Attr(f.tag, "numFmtId").c_str())] = Attr(f.tag, "formatCode");
  return codes;
}

std::vector<CellStyle> CellStyles(const std::string& styles) {
  std::vector<bool> fontBold;
  // Fonts are indexed by their order, which is what fontId counts. The "<font" scan does not pick
  // up "<fonts" because of the name check in Elements.
  for (const Element& font : Elements(styles, "font"))
    fontBold.push_back(font.content.find("<b/>") != std::string::npos);
  const std::map<int, std::string> codes = NumberFormats(styles);
  std::vector<CellStyle> cellStyles;
  // Only xf entries inside cellXfs count, since a cell's s attribute indexes that list and xf
  // entries elsewhere would shift the indexes. Without cellXfs no style is known and cells keep
  // their defaults.
  const std::size_t from = styles.find("<cellXfs");
  const std::size_t to = styles.find("</cellXfs>");
  if (from == std::string::npos || to == std::string::npos) return cellStyles;
  for (const Element& xf : Elements(styles.substr(from, to - from), "xf")) {
    const std::size_t font = std::strtoul(Attr(xf.tag, "fontId").c_str(), nullptr, 10);
    const auto code = codes.find(std::atoi(Attr(xf.tag, "numFmtId").c_str()));
    cellStyles.push_back({font < fontBold.size() && fontBold[font], code != codes.end() ? code->second : "?"});
  }
  return cellStyles;
}

ReadCell CellOf(const Element& c, const std::vector<std::string>& strings, const std::vector<CellStyle>& styles) {
  ReadCell cell;
  const std::string type = Attr(c.tag, "t");
  const std::vector<Element> formulas = Elements(c.content, "f");
  const std::vector<Element> values = Elements(c.content, "v");
  const std::string value = values.empty() ? std::string() : Unescape(values.front().content);
  // A formula wins over any cached value. Then come a shared string by index and an inline string;
  // otherwise the stored value is kept as it is, with isString left false.
  if (!formulas.empty()) {
    cell.text = "=" + Unescape(formulas.front().content);
  } else if (type == "s") {
    const std::size_t index = std::strtoul(value.c_str(), nullptr, 10);
    cell.text = index < strings.size() ? strings[index] : std::string();
    cell.isString = true;
  } else if (type == "inlineStr") {
    cell.text = TextsOf(c.content);
    cell.isString = true;
  } else {
    cell.text = value;
  }
  const std::string style = Attr(c.tag, "s");
  // No s attribute means style 0. An index past the known styles keeps the defaults.
  const std::size_t s = style.empty() ? 0 : std::strtoul(style.c_str(), nullptr, 10);
  if (s < styles.size()) {
    cell.bold = styles[s].bold;
    cell.numberFormat = styles[s].numberFormat;
  }
  return cell;
}

// Column letters and row number of a reference ("AB12" -> 27, 12); false when malformed.
bool SplitRef(const std::string& ref, int& column, int& row) {
  std::size_t i = 0;
  column = 0;
  // Letters count in base 26 with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28, less 1 for a
  // 0-based result of 27, and row 12. No letters, no digits or row 0 is malformed.
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) column = column * 26 + (ref[i] - 'A' + 1);
  if (i == 0 || i == ref.size()) return false;
  row = std::atoi(ref.c_str() + i);
  column -= 1;
  return row > 0;
}

std::string Unpack(const std::string& path, const fs::path& into) {
  // unzip runs with -qq (quiet) and -o (overwrite without asking). An empty answer means success,
  // the same convention as XlsxReadBack::error.
  const char* unzip = fs::exists("/usr/bin/unzip") ? "/usr/bin/unzip" : "/bin/unzip";
  const service::CommandResult r = service::RunCommand(unzip, {"-qq", "-o", path, "-d", into.string()}, 30000);
  if (!r.Succeeded()) return "unzip cannot unpack " + path;
  return {};
}

void ReadParts(const fs::path& dir, XlsxReadBack& book) {
  const std::string workbook = ReadFile(dir / "xl/workbook.xml");
  // Only sheet1.xml is read, as the first sheet. The workbook and that sheet are required; shared
  // strings and styles may be absent, giving no strings and default styles.
  const std::string sheet = ReadFile(dir / "xl/worksheets/sheet1.xml");
  if (workbook.empty() || sheet.empty()) {
    book.error = "no workbook or no first sheet in the file";
    return;
  }
  for (const Element& s : Elements(workbook, "sheet")) book.sheetNames.push_back(Attr(s.tag, "name"));
  const std::vector<std::string> strings = SharedStrings(ReadFile(dir / "xl/sharedStrings.xml"));
  const std::vector<CellStyle> styles = CellStyles(ReadFile(dir / "xl/styles.xml"));
  for (const Element& c : Elements(sheet, "c")) book.cells[Attr(c.tag, "r")] = CellOf(c, strings, styles);
  for (const Element& col : Elements(sheet, "col")) {
    const int first = std::atoi(Attr(col.tag, "min").c_str());
    const int last = std::atoi(Attr(col.tag, "max").c_str());
    const double width = std::strtod(Attr(col.tag, "width").c_str(), nullptr);
    // min and max are 1-based and inclusive and are stored 0-based: min=1, max=3 sets widths 0 to
    // 2. A missing or zero min skips the entry.
    for (int c = first; c <= last && c > 0; ++c) book.widths[c - 1] = width;
  }
}

}  // namespace

std::string CellRef(int row, int column) {
  std::string letters;
  // Letters are prepended. Column 27 gives c = 28, (28 - 1) % 26 = 1 which is B, then c = 27 / 26
  // = 1 which is A, so the result is "AB".
  for (int c = column + 1; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

std::string XlsxReadBack::Text(const std::string& ref) const {
  const auto it = cells.find(ref);
  return it == cells.end() ? std::string() : it->second.text;
}

std::vector<std::string> XlsxReadBack::Row(int row, int columns) const {
  std::vector<std::string> texts;
  for (int c = 0; c < columns; ++c) texts.push_back(Text(CellRef(row, c)));
  return texts;
}

int XlsxReadBack::LastRow() const {
  int last = 0;
  // Every reference is parsed because the map orders them as strings, where "A10" sorts before
  // "A2". Malformed references are skipped.
  for (const auto& [ref, cell] : cells) {
    int column = 0;
    int row = 0;
    if (SplitRef(ref, column, row) && row > last) last = row;
  }
  return last;
}

int XlsxReadBack::ColumnPixels(int column) const {
  const auto it = widths.find(column);
  if (it == widths.end()) return -1;
  // A stored width of 8.57 gives lround(59.99) = 60.
  return static_cast<int>(std::lround(it->second * 7));  // 7 pixels per character of the default font
}

XlsxReadBack ReadXlsx(const std::string& path) {
  XlsxReadBack book;
  // temp_directory_path follows TMPDIR on POSIX, so under an ExportFolder the unpack folder is
  // made inside it. mkdtemp fills the trailing XXXXXX in place through data().
  std::string dir = (fs::temp_directory_path() / "velk-xlsx-read-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    book.error = "no folder to unpack into";
    return book;
  }
  book.error = Unpack(path, dir);
  if (book.ok()) ReadParts(dir, book);
  // The folder is removed whether or not unpacking succeeded. The error_code keeps a failed
  // removal from throwing.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return book;
}

}  // namespace velk::sheet::testing
