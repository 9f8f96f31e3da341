// A COLORREF as Qt draws it. Kept apart from colors.h so that the rules which only name
// colours (row kinds, list cells) stay free of Qt.
#pragma once

#include <QColor>

#include "platform/ui/colors.h"

namespace velk::ui {

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace velk::ui
