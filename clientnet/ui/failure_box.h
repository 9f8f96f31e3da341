// The program's box for a failed read, for the selection library. liblindqor.so carries its
// own copy of platform/ui, whose boxes the program knows nothing of: a box the library showed
// itself would not count as open (a refresh failing behind it would be shown over it instead
// of held, net_result_box.h), and a test's recorder would not see it. So the library says its
// failures through the FailureBox installed on its thread, as its requests reach the
// program's answer watch (clientnet/thread_installed.h). The program context installs the
// program's, ProgramFailureBox, for the program's life (program_context.h); a thread without
// one says nothing.
//
//   if (clientui::FailureBox* box = clientui::FailureBox::OfThread()) box->Show(parent, failure);
#pragma once

#include "clientnet/net_result.h"
#include "clientnet/thread_installed.h"

class QWidget;

namespace velk::clientui {

class FailureBox : public clientnet::ThreadInstalled<FailureBox> {
 public:
  // Shows a failed request's result over `parent`.
  virtual void Show(QWidget* parent, const clientnet::_NET_RESULT& failure) = 0;

 protected:
  FailureBox() : ThreadInstalled(this) {}
  ~FailureBox() = default;
};

// The program's box: ShowIfFailed (net_result_box.h), a network failure said once a refresh.
class ProgramFailureBox final : public FailureBox {
 public:
  void Show(QWidget* parent, const clientnet::_NET_RESULT& failure) override;
};

}  // namespace velk::clientui
