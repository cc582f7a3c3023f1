#pragma once
#include <QSize>
#include <QString>

class QProcess;

// Starts one of the programs built beside the test binaries (Brevalis_ME, Brevalis_SAP) as the
// user starts it, in the test's work and settings folders: on the offscreen platform with one
// screen of that size, and a vendor site that answers nothing, so that the update check fails at
// once and the start goes on.
void LancerProgramme(QProcess& p, const QString& programme, const QSize& ecran);
