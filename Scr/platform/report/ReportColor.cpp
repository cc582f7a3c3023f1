/*
 * Converts stored colour integers to QColor and back; bits above 24 and alpha are dropped.
 */
#include "platform/report/ReportColor.h"

namespace rpt {

QColor fromTColor(quint32 tcolor) {
    return QColor(int(tcolor & 0xFF), int((tcolor >> 8) & 0xFF), int((tcolor >> 16) & 0xFF));
}

quint32 toTColor(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace rpt
