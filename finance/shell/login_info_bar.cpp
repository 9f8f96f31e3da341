// See login_info_bar.h.
#include "finance/shell/login_info_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "finance/shell/frame_commands.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {

// Builds the whole bar as one left-to-right row: the user name and the password button, then the
// system date and the financial date, then the next-day button. The final stretch keeps every
// control packed at the left. The two date labels get ids so they can be found by id; the first
// label gets none.
CLoginInfoBar::CLoginInfoBar(QWidget* parent) : QWidget(parent) {
  ui::SetCtrlId(this, IDD_LOGIN_INFO_BAR);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(1);
  m_user = ui::MakeReadOnlyEdit(IDC_INFO_USER);
  m_sysDate = ui::MakeReadOnlyEdit(IDC_INFO_SYS_DATE);
  m_finDate = ui::MakeReadOnlyEdit(IDC_INFO_FIN_DATE);
  // Each button takes no focus, so a click leaves keyboard focus where it was. Its click is
  // re-emitted as command(id), and the frame connects that signal to its own command runner.
  auto button = [this](int id, const char* text) {
    QPushButton* b = ui::MakeButton(id, QString::fromUtf8(text));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, id] { emit command(id); });
    return b;
  };
  row->addWidget(new QLabel(QStringLiteral("当前用户：")));
  row->addWidget(m_user);
  row->addSpacing(1);
  row->addWidget(button(ID_MODIFY_PASSWORD, "修改密码"));
  row->addSpacing(10);
  row->addWidget(ui::WithId(new QLabel(QStringLiteral("当前系统日期：")), IDC_INFO_SYS_DATE_LABEL));
  row->addWidget(m_sysDate);
  row->addSpacing(1);
  row->addWidget(ui::WithId(new QLabel(QStringLiteral("当前财务日期：")), IDC_INFO_FIN_DATE_LABEL));
  row->addWidget(m_finDate);
  row->addSpacing(1);
  row->addWidget(button(ID_NEXT_FIN_DAY, "下一财务日"));
  row->addStretch(1);
}

void CLoginInfoBar::SetInfo(const QString& userName, const QString& sysDate, const QString& finDate) {
  Fit(m_user, userName);
  Fit(m_sysDate, sysDate);
  Fit(m_finDate, finDate);
}

// Cursor at 0 so a long text shows from its start. Worked: a text 100 pixels wide in the edit's
// font gives a fixed width of 114; an empty text gives 14, which is raised to the floor of 24.
void CLoginInfoBar::Fit(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);
  // The text's own width, plus what the edit's frame and margins take.
  const int width = edit->fontMetrics().horizontalAdvance(text) + 14;
  edit->setFixedWidth(std::max(width, 24));
}

}  // namespace velk::finance
