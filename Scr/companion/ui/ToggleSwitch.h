#pragma once
#include <QAbstractButton>
#include <QString>

// The companion's toggle switches (the settings, the mail templates, the mails): a switch with
// its state's caption beside it ("Oui" / "Non", "Activé" / "Désactivé"). Its change is the
// button's toggled(bool), sent by a click, the space bar or setChecked from code alike whenever
// the state changes, which the windows that set their switches at show rely on. Its colours are
// those of ColorSwitch: the accent when on, grey when off, light grey when disabled.
namespace sap {

class TToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    TToggleSwitch(const QString& actif, const QString& inactif, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The caption of the current state.
    QString Legende() const { return isChecked() ? actif_ : inactif_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString actif_, inactif_;
};

} // namespace sap
