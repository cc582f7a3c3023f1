#pragma once
#include <QList>
#include <QString>
#include <stdexcept>

// Types shared by the dataset layer and the Firebird driver under it.

// Field types, named after the concepts the program's datasets are described with.
enum class TFieldType {
    ftUnknown,
    ftString,   // VARCHAR / CHAR
    ftSmallint, // SMALLINT
    ftInteger,  // INTEGER
    ftLargeint, // BIGINT
    ftFloat,    // DOUBLE PRECISION, FLOAT, and every NUMERIC/DECIMAL (read as double)
    ftCurrency, // a float shown as money
    ftBCD,      // kept for completeness; the database layer never produces it
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime, // TIMESTAMP
    ftMemo,     // BLOB SUB_TYPE TEXT
    ftBlob      // binary BLOB
};

// True for the float family (float and currency), which ControlNull fills with 0.0.
inline bool isFloatType(TFieldType t) {
    return t == TFieldType::ftFloat || t == TFieldType::ftCurrency;
}
// True for the integer family (and BCD), which ControlNull fills with the integer 0.
inline bool isIntegerType(TFieldType t) {
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftLargeint ||
           t == TFieldType::ftBCD;
}

// The silent abort: ends an operation without a message. Every event loop and every event
// dispatcher swallows it.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Any failure of the data layer, with the message shown to the user.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A failure reported by the database engine: the SQLCODE, the list of gdscodes (ISC status
// codes, in the order the engine gave them) and the server's interpreted text.
class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(const QString& message, int sqlCode, QList<long> gdsCodes)
        : EDatabaseError(message), sqlCode_(sqlCode), gdsCodes_(std::move(gdsCodes)) {}
    int sqlCode() const { return sqlCode_; }
    const QList<long>& gdsCodes() const { return gdsCodes_; }
    bool hasGdsCode(long code) const { return gdsCodes_.contains(code); }

private:
    int sqlCode_;
    QList<long> gdsCodes_;
};

// Raised when a modify or delete through an update object touches no row (another
// workstation changed or deleted it); the update-error translation relies on this exact text.
inline const QString kMiseAJourEchouee = QStringLiteral("Mise à jour échouée");
