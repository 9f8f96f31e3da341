// See row_take_back.h.
#include "opening/row_take_back.h"

#include <QString>

#include <algorithm>
#include <vector>

#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "platform/ui/message_box.h"

namespace velk::opening {

namespace {

bool SameKey(const clientnet::_OPENING_ROW& a, const clientnet::_OPENING_ROW& b) {
  return a.LedgerId == b.LedgerId && a.SubId == b.SubId && a.MemberId == b.MemberId &&
         a.BsRelationId == b.BsRelationId && a.InventoryId == b.InventoryId;
}

}  // namespace

TakeBack TakeBackRow(QWidget* parent, const clientnet::_OPENING_ROW& key) {
  const clientnet::_NET_RESULT deleted = clientnet::RequestOpeningDelete(
      NetPara(), key.LedgerId, key.SubId, key.MemberId, key.BsRelationId, key.InventoryId);
  if (!clientnet::AnswerLost(deleted))
    return clientui::ShowIfFailed(parent, deleted) ? TakeBack::kKept : TakeBack::kTaken;
  std::vector<clientnet::_OPENING_ROW> listed;
  if (clientnet::RequestOpeningList(NetPara(), "CUR", key.LedgerId, &listed).status < 0) {
    ui::MessageBox(parent, QString::fromUtf8(kRowTakeBackUnknownText));
    return TakeBack::kInDoubt;
  }
  if (std::none_of(listed.begin(), listed.end(), [&](const clientnet::_OPENING_ROW& r) { return SameKey(r, key); }))
    return TakeBack::kTaken;
  ui::MessageBox(parent, QString::fromUtf8(kRowNotTakenBackText));
  return TakeBack::kKept;
}

}  // namespace velk::opening
