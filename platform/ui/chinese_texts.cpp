// See chinese_texts.h. Qt looks a text up in the translators last installed first, so ours,
// installed after Qt's file, decides the texts of its table.
#include "platform/ui/chinese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstring>

namespace velk::ui {
namespace {

struct ChineseText {
  const char* context;
  const char* source;
  const char* text;
};

// The standard buttons (QMessageBox, QDialogButtonBox) and the context menus of the line
// and text edits and the spin boxes.
constexpr ChineseText kTexts[] = {
    {"QPlatformTheme", "OK", "确定"},
    {"QPlatformTheme", "Cancel", "取消"},
    {"QPlatformTheme", "&Yes", "是"},
    {"QPlatformTheme", "&No", "否"},
    {"QPlatformTheme", "Yes to &All", "全部是"},
    {"QPlatformTheme", "N&o to All", "全部否"},
    {"QPlatformTheme", "Retry", "重试"},
    {"QPlatformTheme", "Abort", "中止"},
    {"QPlatformTheme", "Ignore", "忽略"},
    {"QPlatformTheme", "Close", "关闭"},
    {"QPlatformTheme", "Save", "保存"},
    {"QPlatformTheme", "Save All", "全部保存"},
    {"QPlatformTheme", "Open", "打开"},
    {"QPlatformTheme", "Discard", "放弃"},
    {"QPlatformTheme", "Help", "帮助"},
    {"QPlatformTheme", "Apply", "应用"},
    {"QPlatformTheme", "Reset", "重置"},
    {"QPlatformTheme", "Restore Defaults", "恢复默认"},
    {"QMessageBox", "Show Details...", "显示详细信息..."},
    {"QMessageBox", "Hide Details...", "隐藏详细信息..."},
    {"QLineEdit", "&Undo", "撤销(&U)"},
    {"QLineEdit", "&Redo", "重做(&R)"},
    {"QLineEdit", "Cu&t", "剪切(&T)"},
    {"QLineEdit", "&Copy", "复制(&C)"},
    {"QLineEdit", "&Paste", "粘贴(&P)"},
    {"QLineEdit", "Delete", "删除"},
    {"QLineEdit", "Select All", "全选"},
    {"QWidgetTextControl", "&Undo", "撤销(&U)"},
    {"QWidgetTextControl", "&Redo", "重做(&R)"},
    {"QWidgetTextControl", "Cu&t", "剪切(&T)"},
    {"QWidgetTextControl", "&Copy", "复制(&C)"},
    {"QWidgetTextControl", "Copy &Link Location", "复制链接地址(&L)"},
    {"QWidgetTextControl", "&Paste", "粘贴(&P)"},
    {"QWidgetTextControl", "Delete", "删除"},
    {"QWidgetTextControl", "Select All", "全选"},
    {"QAbstractSpinBox", "&Step up", "增加(&S)"},
    {"QAbstractSpinBox", "Step &down", "减少(&D)"},
    {"QAbstractSpinBox", "&Select All", "全选(&S)"},
};

class TableTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override {
    if (context == nullptr || source == nullptr) return {};
    for (const ChineseText& t : kTexts) {
      if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0) return QString::fromUtf8(t.text);
    }
    return {};
  }
};

QPointer<QTranslator> g_qtFile;
QPointer<QTranslator> g_table;

void Remove(QPointer<QTranslator>& translator) {
  if (translator.isNull()) return;
  QCoreApplication::removeTranslator(translator);
  delete translator.data();
}

}  // namespace

bool UseChineseTexts(const QString& folder) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // The calendar pop-ups name months and weekdays through the default locale, which Qt takes
  // from the environment ("December", "Mon" under C or English). Only names change: every
  // date control shows a format of its own, and figures never go through QLocale.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  Remove(g_table);
  Remove(g_qtFile);
  auto* qtFile = new QTranslator(app);
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  const bool loaded = qtFile->load(QStringLiteral("qtbase_zh_CN"), from);
  if (loaded) {
    QCoreApplication::installTranslator(qtFile);
    g_qtFile = qtFile;
  } else {
    delete qtFile;
  }
  g_table = new TableTranslator(app);
  QCoreApplication::installTranslator(g_table);
  return loaded;
}

}  // namespace velk::ui
