// How a test gives a ledger dialog its inputs, the way a user does: a drop-down item chosen
// by its text, a record chosen in a selection dialog's popup (its path of texts), a member
// chosen in the id picker's popup, a text typed key by key.
#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>
#include <string>

#include "opening/opening_ids.h"
#include "platform/ui/testing/dialog_driver.h"
#include "selectlib/testing/popup_driver.h"

namespace velk::opening::testing {

using ui::testing::Controls;
using ui::testing::DialogDriver;

using Give = std::function<void(DialogDriver&, const Controls&)>;

inline Give ChooseItem(const char* item) {
  return [item](DialogDriver&, const Controls& d) { d.Choose(IDC_SUBACC_COMBO, QString::fromUtf8(item)); };
}
// The popup of the "查" button `button`.
inline Give PickWith(int button, QStringList path) {
  return [path, button](DialogDriver& driver, const Controls& d) {
    selectlib::testing::ChooseInNextPopup(driver, path);
    d.Click(button);
  };
}
inline Give PickMember(QStringList path) {
  return [path](DialogDriver& driver, const Controls& d) {
    selectlib::testing::ChooseInNextPopup(driver, path);
    d.Get<QComboBox>(IDC_MEMBER_PICKER)->showPopup();  // the picker's drop-down
  };
}
// Typed into the emptied field (focused first: leaving another field computes into it).
inline Give TypeInto(int id, const char* text) {
  return [id, text](DialogDriver&, const Controls& d) {
    d.Get<QWidget>(id)->setFocus();
    d.SetText(id, {});
    d.Type(id, QString::fromUtf8(text));
  };
}

inline const QStringList kRelationPath = {"分类目录", "华东客户", "华东商贸"};
inline const QStringList kSupplierPath = {"分类目录", "北方工厂"};
inline const QStringList kGoods1Path = {"商品分类目录", "五金", "螺丝钉[M4][盒]"};
inline const QStringList kGoods2Path = {"商品分类目录", "开关[86型][个]"};
inline const QStringList kHandlerPath = {"企业成员目录", "销售部", "经办甲"};

}  // namespace velk::opening::testing
