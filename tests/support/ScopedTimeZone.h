#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Runs a piece of a test in a given time zone ("Europe/Paris"), set through TZ before any value is
// made, and puts the process's own zone back at the end. Qt's local time follows the C library's,
// so tzset() makes every change take effect at once.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
        : hadZone_(qEnvironmentVariableIsSet("TZ")), zone_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadZone_)
            qputenv("TZ", zone_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadZone_;
    QByteArray zone_;
};
