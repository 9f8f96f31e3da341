// Parts that many wire records share, each written or read by one routine. The records of
// wire/ name these fields alike in every request family, so one template serves every body
// or answer record that carries the part.
#pragma once

#include <cstddef>
#include <string_view>

#include "clientnet/request_call.h"

namespace velk::clientnet {

// The year selector ("CUR" or a closed year, whose archive the server reads) and the period
// at the head of a query body.
template <class Body>
RecordWriter<Body>& WriteYearPeriod(RecordWriter<Body>& body, std::string_view selector, std::string_view fromDate,
                                    std::string_view toDate) {
  return body.Text(&Body::Year, selector).Text(&Body::FromDate, fromDate).Text(&Body::ToDate, toDate);
}

// The goods a summary selects: a storage area (0 or less for every area) and a goods node by
// its id and its style, whose field each body names its own way.
template <class Body, std::size_t N>
RecordWriter<Body>& WriteGoodsNode(RecordWriter<Body>& body, int storageArea, int goodsId, char (Body::*styleField)[N],
                                   int goodsStyle) {
  return body.Int(&Body::SubId, storageArea).Int(&Body::InventoryId, goodsId).Int(styleField, goodsStyle);
}

// The goods an answer record describes, into the item's members of the same names.
template <class Item, class Row>
void ReadGoods(const RecordReader<Row>& r, Item& item) {
  item.InventoryId = r.Int(&Row::InventoryId);
  item.InventoryName = r.Text(&Row::InventoryName);
  item.Model = r.Text(&Row::Model);
  item.Unit = r.Text(&Row::Unit);
}

}  // namespace velk::clientnet
