#pragma once
#include "common/ui/Attente.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class IWiaBibliotheque;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TMdDocumentsBase;
class TRadioGroup;
class TWIAScan;

// The imaging library the scanning windows work with: SANE, unless a test put its own.
std::shared_ptr<IWiaBibliotheque> BibliothequeScanner();
void RemplacerBibliothequeScanner(std::shared_ptr<IWiaBibliotheque> bibliotheque);

// "Numérisation en cours..." while the scanner sends its picture, with "Abandonner", which stops
// the transfer at its next step. Application-modal: nothing else takes the mouse meanwhile.
class TFrmAttenteScan : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttenteScan(QWidget* parent = nullptr);
    QProgressBar* Progression;
    QPushButton* BtnAbandon;
    bool Abandonne() const { return abandonne_; }
    void Abandonner() { abandonne_ = true; }

private:
    bool abandonne_ = false;
};

// The scanner part of both scanning windows ("Paramètres du scanner"): the scanner component
// and its controls. The component is made with the window's stored values: open, 150 DPI, colour,
// the whole bed, the partial area 500 and 200 pixels from the left and top, 600 by 400 pixels.
class TControlesScanner : public QObject {
    Q_OBJECT
public:
    // partielle: with the radio group "Zone de numérisation".
    TControlesScanner(QWidget* fenetre, bool partielle);
    ~TControlesScanner() override;

    TWIAScan* WIAScan;
    QGroupBox* GrpScanner;
    QComboBox* CbDevice;
    QSpinBox* EdDPI;
    QLabel* lbResBed;
    TRadioGroup* RgGrayScale;
    TRadioGroup* RgPartial = nullptr;
    // "Abandonner" of the window: enabled while a scan runs; a click stops it.
    QPushButton* BtnAbandon = nullptr;

    // Told whether a scanner is chosen (the window's controls follow).
    std::function<void(bool choisi)> Activer;

    // The defaults of PARAM_SCAN into the controls.
    void AppliquerParametres(int dpi, int intent, int scanArea);
    // The combo filled again from the component's list, without a choice.
    void RemplirListe();
    // "Rafraichir  liste scanners".
    void Rafraichir();
    // A choice of the combo (or text typed in it): the device connected, or nothing.
    void CbDeviceChange();
    bool ScannerChoisi() const;
    // The settings of the controls into the component, then the scan behind the waiting window;
    // true with a picture in WIAScan->Image().
    bool Numeriser();

private:
    TFrmAttenteScan* attente_ = nullptr;
};

// The picture written as a one-page PDF into the row's folder (CHEMIN, created when missing)
// under its FICHIER, then the row saved. A file of that name already there (a symbolic link
// counts): "Oui" replaces it, "Non" takes the first free "(n)" name; FICHIER becomes the name
// written. The waiting window attente is shown meanwhile. An error of the export or of the save
// is shown in the error box and gives false; a failed save removes the PDF it had just created.
// lbResBed shows the picture's size in pixels.
bool EnregistrerScanPDF(TMdDocumentsBase& md, const QImage& image, const QString& attente, QLabel* lbResBed);
