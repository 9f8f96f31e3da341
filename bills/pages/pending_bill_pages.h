// The bill client's seven pending-bill pages by name, each the one page class with its entry
// of pending_page_kinds.h.
#pragma once

#include "bills/pages/pending_bill_page.h"

namespace velk::bills {

// Each of the seven classes only names a page: its constructor hands the base the matching entry,
// which the base keeps by reference as m_kind, so the entry passed must be a static object like
// these and not a temporary.
class CPurchaseBillPage : public CPendingBillPage {
 public:
  explicit CPurchaseBillPage(QWidget* parent = nullptr) : CPendingBillPage(kPurchasePage, parent) {}
};

class CDeliveryBillPage : public CPendingBillPage {
 public:
  explicit CDeliveryBillPage(QWidget* parent = nullptr) : CPendingBillPage(kDeliveryPage, parent) {}
};

class CSplitMergeBillPage : public CPendingBillPage {
 public:
  explicit CSplitMergeBillPage(QWidget* parent = nullptr) : CPendingBillPage(kSplitMergePage, parent) {}
};

class CProfitLossBillPage : public CPendingBillPage {
 public:
  explicit CProfitLossBillPage(QWidget* parent = nullptr) : CPendingBillPage(kProfitLossPage, parent) {}
};

// The consignment-in entry is the only one with blankInTakenBackLine false, so this page's
// take-back lines in the operation log lack the blank the other six write.
class CConsignmentInBillPage : public CPendingBillPage {
 public:
  explicit CConsignmentInBillPage(QWidget* parent = nullptr) : CPendingBillPage(kConsignmentInPage, parent) {}
};

class CConsignmentOutBillPage : public CPendingBillPage {
 public:
  explicit CConsignmentOutBillPage(QWidget* parent = nullptr) : CPendingBillPage(kConsignmentOutPage, parent) {}
};

class CAllocBillPage : public CPendingBillPage {
 public:
  explicit CAllocBillPage(QWidget* parent = nullptr) : CPendingBillPage(kAllocPage, parent) {}
};

}  // namespace velk::bills
