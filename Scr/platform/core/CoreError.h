#pragma once
#include <QString>
#include <stdexcept>

namespace core {

// A value the core cannot round or format. The message is French and ready to show; the core
// itself shows nothing, the caller does.
class ECoreError : public std::runtime_error {
public:
    explicit ECoreError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace core
