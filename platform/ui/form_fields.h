// Small builders for dialogs laid out in code: a labelled edit with its resource id and GBK
// input limit, and a row of push buttons with theirs (the first one given as default is the
// Enter button).
#pragma once

#include <QString>

#include <cstddef>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace velk::ui {

// maxGbkBytes 0: no limit.
QLineEdit* AddTextField(QFormLayout* form, const QString& label, int id, std::size_t maxGbkBytes,
                        bool password = false);

struct ButtonDef {
  int id;
  QString text;
  bool isDefault = false;
};
// Adds the buttons right-aligned at the end of the layout; returns the last one made.
QPushButton* AddButtonRow(QBoxLayout* layout, std::initializer_list<ButtonDef> buttons);

}  // namespace velk::ui
