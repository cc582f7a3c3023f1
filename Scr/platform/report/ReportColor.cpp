#include "platform/report/ReportColor.h"

namespace rpt {

QColor fromTColor(quint32 tcolor) {
    return QColor(int(tcolor & 0xFF), int((tcolor >> 8) & 0xFF), int((tcolor >> 16) & 0xFF));
}

} // namespace rpt
