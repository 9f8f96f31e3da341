// A page of a query sheet (a dialog with tab pages): it reads what it shows once, when it is
// first shown, as a property page's OnInitDialog does, and never again. A read that failed
// leaves the page's list marked unread and is said (clientnet/ui/unread_lists.h). The sheet
// reads the page it opens on before it shows (ReadOnce), so that a failure there keeps the
// sheet from opening.
#pragma once

#include <QWidget>

namespace velk::clientnet {
class QueryRead;
}

namespace velk::finance {

class CQueryPage : public QWidget {
  Q_OBJECT

 public:
  explicit CQueryPage(QWidget* parent = nullptr) : QWidget(parent) {}
  bool IsInitialised() const { return m_initialised; }
  // Reads now unless the page has read already; a failure comes back in `read`, unsaid.
  void ReadOnce(clientnet::QueryRead& read);

 protected:
  // Fills the page, marking its list unread when the read fails.
  virtual void Read(clientnet::QueryRead& read) = 0;
  void showEvent(QShowEvent* event) override;

 private:
  bool m_initialised = false;
};

}  // namespace velk::finance
