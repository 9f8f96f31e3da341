// One page of a property sheet (property_sheet.h): a tab's worth of controls with the life
// the client programs' pages are written for.
// - A page is made empty. Its controls are made by OnInitDialog, which the sheet runs the
//   first time the page becomes active, never before: a page the user never opens costs
//   nothing and sends no request. Controls it makes are shown at once (but for those it
//   hides), before OnSetActive.
// - Each time the page becomes the sheet's active page OnSetActive runs (right after
//   OnInitDialog the first time); when another page takes its place the page's OnKillActive
//   runs first, before the new page's OnSetActive. A page whose OnKillActive answers false
//   stays active.
// - The caption is the tab's first text; the sheet can change the tab text later
//   (CPropertySheet::SetTabText) without touching the caption.
// - Notice events (notice_event.h) reach OnRefreshNotice, once for the notices that came
//   together, whether or not the page is active or initialised; a page that refills only
//   while active keeps its own flag.
//
//   class CMyPage : public ui::CPropertyPage {
//    public:
//     CMyPage() : CPropertyPage("商品采购") {}
//    protected:
//     bool OnInitDialog() override { auto* layout = new QVBoxLayout(this); ...; return true; }
//     bool OnSetActive() override { Refill(); return CPropertyPage::OnSetActive(); }
//   };
#pragma once

#include <QString>
#include <QWidget>

#include "platform/ui/control_id.h"
#include "platform/ui/notice_set.h"

namespace velk::ui {

class CPropertySheet;

class CPropertyPage : public QWidget {
  Q_OBJECT

 public:
  explicit CPropertyPage(const QString& caption, QWidget* parent = nullptr);

  const QString& Caption() const { return m_caption; }
  // Whether OnInitDialog has run (the page has been active at least once).
  bool IsInitialized() const { return m_initialized; }
  // The sheet the page was added to; nullptr before.
  CPropertySheet* GetParentSheet() const { return m_sheet; }

  template <class T = QWidget>
  T* GetDlgItem(int id) const {
    return FindCtrl<T>(this, id);
  }

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual bool OnSetActive() { return true; }
  virtual bool OnKillActive() { return true; }
  virtual void OnRefreshNotice(const NoticeSet& /*notices*/) {}

  void customEvent(QEvent* event) override;

 private:
  friend class CPropertySheet;
  // The sheet's side of a page change.
  void Activate();
  void ShowNewControls();
  bool Deactivate() { return OnKillActive(); }

  QString m_caption;
  CPropertySheet* m_sheet = nullptr;
  bool m_initialized = false;
};

}  // namespace velk::ui
