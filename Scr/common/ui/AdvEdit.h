#pragma once
#include <QLineEdit>
#include <functional>

// Kind of entry of an edit (its typed-entry setting).
enum class TSaisie { fsNormal, fsNumerique, fsDate, fsMonetaire, fsHeure };
// Kind of characters an edit accepts.
enum class TAdvEditType {
    etString,
    etNumeric,
    etFloat,
    etMoney,
    etUppercase,
    etLowercase,
    etPassword,
    etValidChars
};

// The program's edit: characters filtered by its edit type, numbers limited to NbEntiers integer
// digits and NbDecimales decimals (each when above 0), a highest value checked when the user leaves it.
class TAdvEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TAdvEdit(QWidget* parent = nullptr);

    TSaisie TypeSaisie() const { return typeSaisie_; }
    void setTypeSaisie(TSaisie t);
    TAdvEditType EditType() const { return editType_; }
    void setEditType(TAdvEditType t);
    QString ValidChars;
    int NbEntiers = 0;
    int NbDecimales = 0;
    double MaxValue = 0; // 0: no limit
    double MinValue = 0; // kept with the form, not checked
    bool BeepSiErreur = false;

    // Key-press event of the form: may change the key or cancel it (null character).
    std::function<void(QChar& key)> OnKeyPress;
    // Exit event of the form; it may refuse the exit by throwing EAbort (the focus stays).
    std::function<void()> OnExit;

    // What leaving the edit does: the highest-value check, then the exit event. False when the
    // exit was refused (a message was shown and the focus goes back into the edit).
    bool Exit();

    // The text as a number (',' or '.' as decimal separator); false when it is not one.
    static bool LireNombre(const QString& texte, double* valeur);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The exit check runs in a filter of the edit's own events; a data-aware edit puts it back in
    // front of its binder's, so that a refused text never reaches the field.
    void PlaceExitCheckFirst();

private:
    bool accepteCaractere(QChar c) const;
    TSaisie typeSaisie_ = TSaisie::fsNormal;
    TAdvEditType editType_ = TAdvEditType::etString;
    bool inExit_ = false;
    QObject* exitFilter_ = nullptr;
};

class TDataSource;
class FieldBinder;

// The data-aware edit: shows and edits one field of the dataset behind a data source.
class TDBAdvEdit : public TAdvEdit {
    Q_OBJECT
public:
    explicit TDBAdvEdit(QWidget* parent = nullptr);
    void SetDataField(TDataSource* source, const QString& fieldName);
    FieldBinder* Binder() const;
};

// A telephone number's edit (after its binding to a field, if any): the blanks, dots and dashes
// typed or pasted are dropped as they come, so that the edit's length and the column's width count
// the digits alone ("04 78 12 34 56" is kept whole as "0478123456").
void SaisieTelephone(QLineEdit* numero);
