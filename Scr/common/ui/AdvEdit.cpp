#include "common/ui/AdvEdit.h"

#include "common/core/MessageDlg.h"
#include "platform/data/DbTypes.h"
#include "platform/ui/FieldBinder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace {
class AdvEditExitFilter : public QObject {
public:
    explicit AdvEditExitFilter(TAdvEdit* edit) : QObject(edit), edit_(edit) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != edit_ || e->type() != QEvent::FocusOut)
            return false;
        // a message box or a pop-up taking the focus, or another program, is not leaving the field
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        return !edit_->Exit(); // a refused exit: the binder does not write what was typed
    }
    TAdvEdit* edit_;
};

class SansSeparateurs : public QValidator {
public:
    SansSeparateurs(QLineEdit* edit, int longueur)
        : QValidator(edit), suivant_(edit->validator()), longueur_(longueur) {}
    State validate(QString& input, int& pos) const override {
        QString chiffres;
        chiffres.reserve(input.size());
        int curseur = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c.isSpace() || c == u'.' || c == u'-') {
                if (i < pos)
                    --curseur;
            } else {
                chiffres += c;
            }
        }
        input = chiffres;
        pos = curseur;
        if (suivant_)
            return suivant_->validate(input, pos);
        if (longueur_ > 0 && input.size() > longueur_) {
            input.truncate(longueur_);
            pos = std::min(pos, longueur_);
        }
        return Acceptable;
    }
    void fixup(QString& input) const override {
        if (suivant_)
            suivant_->fixup(input);
    }

private:
    QPointer<const QValidator> suivant_;
    int longueur_;
};
} // namespace

void SaisieTelephone(QLineEdit* numero) {
    // The edit's own limit would cut the typed text, separators counted, before they are dropped.
    const int longueur = numero->maxLength() < 32767 ? numero->maxLength() : 0;
    numero->setValidator(new SansSeparateurs(numero, longueur));
    numero->setMaxLength(32767);
}

TAdvEdit::TAdvEdit(QWidget* parent) : QLineEdit(parent), exitFilter_(new AdvEditExitFilter(this)) {
    installEventFilter(exitFilter_);
}

void TAdvEdit::PlaceExitCheckFirst() {
    // installing a filter again moves it in front of the others
    installEventFilter(exitFilter_);
}

TDBAdvEdit::TDBAdvEdit(QWidget* parent) : TAdvEdit(parent) {}

void TDBAdvEdit::SetDataField(TDataSource* source, const QString& fieldName) {
    FieldBinder::Bind(this, source, fieldName);
    PlaceExitCheckFirst();
}

FieldBinder* TDBAdvEdit::Binder() const {
    return FieldBinder::Of(const_cast<TDBAdvEdit*>(this));
}

void TAdvEdit::setTypeSaisie(TSaisie t) {
    typeSaisie_ = t;
    const bool right = t == TSaisie::fsNumerique || t == TSaisie::fsMonetaire;
    setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TAdvEdit::setEditType(TAdvEditType t) {
    editType_ = t;
    setEchoMode(t == TAdvEditType::etPassword ? QLineEdit::Password : QLineEdit::Normal);
}

bool TAdvEdit::LireNombre(const QString& texte, double* valeur) {
    QString t = texte.trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).remove(QChar(0x202F)).remove(QChar(0x20AC));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && valeur)
        *valeur = v;
    return ok;
}

bool TAdvEdit::accepteCaractere(QChar c) const {
    const bool numeric = editType_ == TAdvEditType::etNumeric;
    const bool decimal = editType_ == TAdvEditType::etFloat || editType_ == TAdvEditType::etMoney;
    if (editType_ == TAdvEditType::etValidChars)
        return ValidChars.contains(c);
    if (!numeric && !decimal)
        return true;
    // the text as it would be after the key
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = hasSelectedText() ? int(selectedText().size()) : 0;
    const QString after = text().left(selStart) + c + text().mid(selStart + selLength);
    if (c == QLatin1Char('-'))
        return after.indexOf(QLatin1Char('-')) == 0 && after.count(QLatin1Char('-')) == 1;
    const bool sep = c == QLatin1Char(',') || c == QLatin1Char('.');
    if (sep && !decimal)
        return false;
    if (!sep && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        return false;
    QString digits = after;
    digits.remove(QLatin1Char('-'));
    digits.replace(QLatin1Char('.'), QLatin1Char(','));
    if (digits.count(QLatin1Char(',')) > 1)
        return false;
    const bool limited = typeSaisie_ == TSaisie::fsNumerique || typeSaisie_ == TSaisie::fsMonetaire;
    if (limited) {
        const qsizetype comma = digits.indexOf(QLatin1Char(','));
        const qsizetype whole = comma < 0 ? digits.size() : comma;
        const qsizetype decimals = comma < 0 ? 0 : digits.size() - comma - 1;
        if (NbEntiers > 0 && whole > NbEntiers)
            return false;
        if (comma >= 0 && NbDecimales > 0 && decimals > NbDecimales)
            return false;
    }
    return true;
}

void TAdvEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    if (typed.size() != 1 || typed.at(0).unicode() < 32 ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar key = typed.at(0);
    if (editType_ == TAdvEditType::etUppercase)
        key = key.toUpper();
    else if (editType_ == TAdvEditType::etLowercase)
        key = key.toLower();
    if (!accepteCaractere(key))
        key = QChar();
    if (!key.isNull() && OnKeyPress)
        OnKeyPress(key);
    if (key.isNull()) {
        if (BeepSiErreur)
            QApplication::beep();
        e->accept();
        return;
    }
    if (key == typed.at(0)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(key), e->isAutoRepeat(), e->count());
    QLineEdit::keyPressEvent(&changed);
}

bool TAdvEdit::Exit() {
    if (inExit_)
        return true;
    inExit_ = true;
    bool done = true;
    const bool number = editType_ == TAdvEditType::etNumeric || editType_ == TAdvEditType::etFloat ||
                        editType_ == TAdvEditType::etMoney;
    double value = 0;
    try {
        if (number && MaxValue > 0 && !text().trimmed().isEmpty() && LireNombre(text(), &value) &&
            value > MaxValue) {
            QString max = QString::number(MaxValue, 'g', 15);
            max.replace(QLatin1Char('.'), QLatin1Char(','));
            MessageDlgStandard(QStringLiteral("La valeur doit être inférieure ou égale à ") + max);
            throw EAbort();
        }
        if (OnExit)
            OnExit();
    } catch (const EAbort&) {
        done = false;
    } catch (const std::exception& ex) {
        // the general error handler: report and keep the user in the field
        MessageDlgErreur(QString::fromUtf8(ex.what()));
        done = false;
    }
    if (!done) {
        setFocus();
        QTimer::singleShot(0, this, [this] { setFocus(); });
    }
    inExit_ = false;
    return done;
}
