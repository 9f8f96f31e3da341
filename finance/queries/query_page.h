// A page of a query sheet (a dialog with tab pages): it does its work once, when it is
// first shown, as a property page's OnInitDialog does, and never again.
#pragma once

#include <QWidget>

namespace velk::finance {

class CQueryPage : public QWidget {
  Q_OBJECT

 public:
  explicit CQueryPage(QWidget* parent = nullptr) : QWidget(parent) {}
  bool IsInitialised() const { return m_initialised; }

 protected:
  virtual void OnInitDialog() = 0;
  void showEvent(QShowEvent* event) override;

 private:
  bool m_initialised = false;
};

}  // namespace velk::finance
