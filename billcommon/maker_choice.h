// The maker choice that the pending-bill pages and the verified-bill page share: the label
// "制单方：" (a read-only edit), a one-entry list of the chosen maker (his name, the icon of
// his member style from the page's icon set, his member id as the entry's data) and the
// button "查", which runs the member selection dialog. The three are shown only while the
// page's scope is "其他制单"; the chosen maker stays when the scope changes.
//
// While the selection dialog waits for the user it is held in the program's registry of open
// selection dialogs (selectlib/open_selection_dialogs.h), so that notice 101 refreshes it.
#pragma once

#include <optional>

#include "billcommon/member_icons.h"
#include "clientnet/net_service_para.h"

class QBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace velk::selectlib {
struct OpenSelectionDialogs;
}

namespace velk::billcommon {

inline constexpr const char* kMakerLabelText = "制单方：";
inline constexpr const char* kPickMakerCaption = "请选择要查询的制单角色";
inline constexpr const char* kPickMakerButton = "查";

struct MakerChoiceIds {
  int label;
  int list;
  int button;
};

class MakerChoice {
 public:
  // Appends the three controls, hidden, to the row.
  MakerChoice(QBoxLayout* row, const MakerChoiceIds& ids, const MemberIconIds& icons);

  void Show(bool on);
  // The chosen maker's id while the list holds exactly one entry.
  std::optional<int> Maker() const;
  // Lets the user choose a member; true when one was chosen (the list then holds him alone).
  bool Pick(QWidget* parent, const clientnet::_NETSERVICE_PARA& para, selectlib::OpenSelectionDialogs& open);
  QPushButton* Button() const { return m_button; }

 private:
  MemberIconIds m_icons;
  QLineEdit* m_label;
  QListWidget* m_list;
  QPushButton* m_button;
};

}  // namespace velk::billcommon
