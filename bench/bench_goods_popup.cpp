// The goods popup of the selection library from 10,000 received goods records: the entry
// list built from the records and the popup's tree filled from it, as the user waits for it
// after opening a goods picker (the fetch itself is the request road, measured apart).
// 10,000 records: 100 directories of 99 goods each, in the server's order (directories
// first, then by name). Goal: below 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "selectlib/popup_tree_dlg.h"
#include "selectlib/select_icons.h"
#include "selectlib/select_mode.h"
#include "selectlib/selection_tree.h"

namespace {

using velk::selectlib::_SAS_INVENTORYREC;

std::vector<_SAS_INVENTORYREC> TenThousandGoods() {
  constexpr int kDirs = 100, kPerDir = 99;
  std::vector<_SAS_INVENTORYREC> goods;
  for (int d = 0; d < kDirs; ++d) {
    _SAS_INVENTORYREC dir;
    dir.Id = 30000001 + d;
    dir.Name = "商品目录" + std::to_string(d);
    dir.Style = 1;
    goods.push_back(dir);
  }
  for (int d = 0; d < kDirs; ++d) {
    for (int i = 0; i < kPerDir; ++i) {
      _SAS_INVENTORYREC g;
      g.Id = 30100000 + d * kPerDir + i;
      g.Name = "商品名称" + std::to_string(i);
      g.Style = 32;
      g.ParentId = 30000001 + d;
      g.Model = "型号-" + std::to_string(d) + "-" + std::to_string(i);
      g.Unit = "件";
      goods.push_back(g);
    }
  }
  return goods;
}

void BM_GoodsPopupBuiltAndFilledFrom10000Records(benchmark::State& state) {
  using namespace velk::selectlib;
  const std::vector<_SAS_INVENTORYREC> goods = TenThousandGoods();
  const ImageList images = MakeImageList(IconsOf(TreeKind::Goods));
  for (auto _ : state) {
    SelectionTree tree;
    tree.goods = goods;
    BuildEntries(TreeKind::Goods, tree);
    int chosen = -1;
    CPopupTreeDlg popup(nullptr, "选择商品", std::move(tree.entries.items), images, SEL_ITEMS, &chosen);
    popup.show();  // initialises the popup: the tree is filled before it shows
    const auto* filled = popup.findChild<QTreeWidget*>(QString::number(IDC_POPUP_TREE));
    if (filled == nullptr || filled->topLevelItemCount() != 1 || filled->topLevelItem(0)->childCount() != 100) {
      state.SkipWithError("the popup was not filled");
      break;
    }
    popup.hide();
  }
  state.counters["records"] = static_cast<double>(goods.size());
}
BENCHMARK(BM_GoodsPopupBuiltAndFilledFrom10000Records)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  int qtArgc = 1;
  char name[] = "bench_goods_popup";
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
