// CSelectIdCtrl: the id picker with which a client dialog lets its user choose one member,
// one business relation, one of either, or one goods record (or, where its mode admits them,
// a directory or a whole tree) inline. It is a combo box that never shows a list of its own:
// opening its drop-down opens the popup tree of its id type, and the chosen entry becomes
// the box's single item, with its icon and text.
//
// Use: the dialog creates it as one of its controls (with its resource id as objectName),
// calls SetCtrlPara once the connection record is filled, optionally presets a choice with
// SetCurSelectedId, connects ItemInserted to what depends on the choice, and reads the
// getters. A client that hears of changed records calls RefreshTreeItem: a popup open then
// shows the tree anew and keeps the user's place and pick (popup_tree_dlg.h).
//
// Requests, per id type: 1 members 10143; 2 business relations 20243, 20141; 3 members or
// relations 10143, 20243, 20141; 4 goods 30143. A fetch that fails is said, once, with the
// server's words, and opens no popup; the old choice stays, as on a cancel
// (selection_run.h).
#pragma once

#include <QComboBox>

#include <cstdint>
#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
#include "selectlib/lindqor_export.h"

namespace velk::selectlib {

class CPopupTreeDlg;

// What a picker offers (its id type), and the type of a shown choice (never 3).
inline constexpr std::uint8_t IDTYPE_MEMBER = 1;
inline constexpr std::uint8_t IDTYPE_BSRELATION = 2;
inline constexpr std::uint8_t IDTYPE_MEMBER_OR_BSRELATION = 3;
inline constexpr std::uint8_t IDTYPE_GOODS = 4;

class LINDQOR_EXPORT CSelectIdCtrl : public QComboBox {
  Q_OBJECT

 public:
  explicit CSelectIdCtrl(QWidget* parent = nullptr);
  ~CSelectIdCtrl() override;

  // Empties the control (no notification), then keeps what its drop-down needs: the id type,
  // the popup's caption, the connection record, the data-set code ("CUR") and the mode. The
  // record is the caller's, read at every drop-down (a session renewed on a new day signs the
  // next fetch), and must outlive the control.
  void SetCtrlPara(std::uint8_t idType, const char* caption, const clientnet::_NETSERVICE_PARA& para, const char* code,
                   std::uint8_t mode);
  void SetCtrlPara(std::uint8_t idType, const char* caption, const clientnet::_NETSERVICE_PARA&& para, const char* code,
                   std::uint8_t mode) = delete;
  // Shows a choice and emits ItemInserted once; an id of -1 empties the control silently.
  void SetCurSelectedId(std::uint8_t idType, int id, int style, std::string name);

  int HasSelectedId() const;  // TRUE (1) while a choice shows
  // The shown choice; when none shows: type 0, id -1, style 0, an empty name.
  int GetIdType() const;
  int GetId() const;
  int GetIdStyle() const;
  std::string GetIdName() const;

  // The drop-down: runs the popup instead of the box's own list.
  void showPopup() override;
  // While the popup is open: fetches the tree of the id type anew and shows it; otherwise
  // nothing (and no request).
  void RefreshTreeItem();
  // What the picker offers (SetCtrlPara's id type; 0 before).
  std::uint8_t OfferedIdType() const { return m_idType; }

 signals:
  // The change notification (the box's item insertion, CBEN_INSERTITEM): a new choice shows,
  // chosen in the popup or preset by SetCurSelectedId.
  void ItemInserted();

 protected:
  void OnDropdown();
  void OnCloseup();

 private:
  const clientnet::_NETSERVICE_PARA* m_para;  // the caller's
  std::uint8_t m_idType = 0;
  std::string m_caption;
  std::string m_code;
  std::uint8_t m_mode = 0;
  CPopupTreeDlg* m_popup = nullptr;  // the open popup, during the drop-down only
  int m_curType = 0;
  int m_curId = -1;
  int m_curStyle = 0;
  std::string m_curName;
  std::vector<QIcon> m_images;  // the icons of every kind a choice can have
};

}  // namespace velk::selectlib
