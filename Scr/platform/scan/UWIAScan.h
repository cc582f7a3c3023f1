#pragma once
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// The scanner component of the scanning windows, TWIAScan (UWIAScan): it lists the scanners,
// connects to the one chosen, writes the scan settings into it and brings the picture back. It
// works on the operations of an imaging library given to it (IWiaBibliotheque, below): the
// device manager and its devices, their properties by identifier, and the transfer of one
// picture. The program gives it the SANE one (WiaSane.h); tests give it their own. Its error
// texts are English, as the scanner world's are.

// The properties of the devices and of their first item, by identifier.
namespace WiaPropriete {
inline constexpr int NomPeripherique = 7;
inline constexpr int LargeurVitre = 3074; // thousandths of an inch
inline constexpr int HauteurVitre = 3075;
inline constexpr int ResolutionOptiqueX = 3090;
inline constexpr int ResolutionOptiqueY = 3091;
inline constexpr int NombrePages = 3096;
inline constexpr int TaillePage = 3097;
inline constexpr int TypeDonnees = 4103; // colour 3, grey 2
inline constexpr int Profondeur = 4104;  // colour 24, grey 8
inline constexpr int Format = 4106;
inline constexpr int Intention = 6146; // colour 1, grey 2
inline constexpr int ResolutionX = 6147;
inline constexpr int ResolutionY = 6148;
inline constexpr int DebutX = 6149; // pixels at the resolution
inline constexpr int DebutY = 6150;
inline constexpr int EtendueX = 6151;
inline constexpr int EtendueY = 6152;
inline constexpr int Luminosite = 6154; // -100 to 100
inline constexpr int Contraste = 6155;
} // namespace WiaPropriete

// The format identifiers of pictures.
namespace WiaFormat {
inline const QString Bmp = QStringLiteral("{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}");
inline const QString BmpBrut = QStringLiteral("{B96B3CAA-0728-11D3-9D7B-0000F81EF32E}");
inline const QString Jpeg = QStringLiteral("{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}");
inline const QString Gif = QStringLiteral("{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}");
inline const QString Png = QStringLiteral("{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}");
inline const QString Tiff = QStringLiteral("{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}");
} // namespace WiaFormat

// The operations the component needs of the imaging library. Every call may raise an
// std::exception whose message is the library's.
class IWiaProprietes {
public:
    virtual ~IWiaProprietes() = default;
    virtual bool Existe(int id) = 0;
    virtual QVariant Lire(int id) = 0;
    virtual void Ecrire(int id, const QVariant& valeur) = 0;
    virtual bool LectureSeule(int id) = 0;
};
class IWiaElement {
public:
    virtual ~IWiaElement() = default;
    virtual IWiaProprietes& Proprietes() = 0;
};
class IWiaPeripherique {
public:
    virtual ~IWiaPeripherique() = default;
    virtual IWiaProprietes& Proprietes() = 0;
    // The device's first item, the one that scans.
    virtual IWiaElement& Element() = 0;
};
class IWiaInfoPeripherique {
public:
    virtual ~IWiaInfoPeripherique() = default;
    virtual IWiaProprietes& Proprietes() = 0;
    virtual std::unique_ptr<IWiaPeripherique> Connecter() = 0;
};
class IWiaGestionnaire {
public:
    virtual ~IWiaGestionnaire() = default;
    virtual int Nombre() = 0;
    // index from 1
    virtual std::unique_ptr<IWiaInfoPeripherique> Info(int index) = 0;
};
// A picture as the library gives it: its format identifier and its file's bytes.
struct WiaFichierImage {
    QString format;
    QByteArray donnees;
};
// How far the transfer is (0 to 100); false abandons it.
using WiaProgression = std::function<bool(int pourcent)>;
class IWiaBibliotheque {
public:
    virtual ~IWiaBibliotheque() = default;
    virtual std::unique_ptr<IWiaGestionnaire> CreerGestionnaire() = 0;
    // Scans one picture with the item, in the format asked for when the library can; nothing
    // when the user abandoned it (not an error).
    virtual std::optional<WiaFichierImage> Transferer(IWiaElement& element, const QString& format,
                                                      const WiaProgression& progression) = 0;
};

// Every error the component raises.
class EWIAException : public std::runtime_error {
public:
    explicit EWIAException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

enum class TWIAPresence { wpNo = 0, wpYes = 1, wpUnknown = 2 };
enum class TWIAIntent { wiColor = 0, wiGrayscale = 1 };
enum class TWIAScanArea { wsaFull = 0, wsaPartial = 1 };
enum class TWIAScanMedium { smFile = 0, smMemory = 1 };
enum class TScanFileFormat { sffAuto = 0, sffBMP, sffBMPRAW, sffJPEG, sffGIF, sffPNG, sffTIFF };
// The identifier of a format; empty for sffAuto.
QString IdentifiantFormat(TScanFileFormat format);

// The values a window gives the component when it places it (its stored values).
struct ValeursWIAScan {
    bool open = false;
    int dpi = 150;
    TScanFileFormat format = TScanFileFormat::sffAuto;
    TWIAScanMedium scanMedium = TWIAScanMedium::smMemory;
    TWIAIntent intent = TWIAIntent::wiColor;
    int brightness = 0;
    int contrast = 0;
    TWIAScanArea scanArea = TWIAScanArea::wsaFull;
    int scanStartX = 0, scanStartY = 0, scanWidth = 0, scanHeight = 0;
};

class TWIAScan : public QObject {
    Q_OBJECT
public:
    explicit TWIAScan(std::shared_ptr<IWiaBibliotheque> bibliotheque, QObject* parent = nullptr);
    ~TWIAScan() override;

    // Applies a window's stored values as its resources would: without the device checks of
    // LimiterZone; an Open stored true reads the scanner list then.
    void Charger(const ValeursWIAScan& valeurs);

    bool Open() const { return open_; }
    // True reads the scanner list; false only clears the flag (the list and the device stay).
    void SetOpen(bool open);
    const QStringList& Peripheriques() const { return peripheriques_; }
    TWIAPresence WIAPresent() const { return wiaPresent_; }

    QString SelectedDevice() const { return selectedDevice_; }
    // Connects to the scanner of that name (the last of the list when two have it).
    void SetSelectedDevice(const QString& nom);

    int DPI() const { return dpi_; }
    int DPIMax() const { return dpiMax_; }
    void SetDPI(int dpi);
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& nom) { fileName_ = nom; }
    TScanFileFormat Format() const { return format_; }
    void SetFormat(TScanFileFormat f) { format_ = f; }
    TWIAScanMedium ScanMedium() const { return scanMedium_; }
    void SetScanMedium(TWIAScanMedium m) { scanMedium_ = m; }
    TWIAIntent Intent() const { return intent_; }
    void SetIntent(TWIAIntent i) { intent_ = i; }
    int Brightness() const { return brightness_; }
    void SetBrightness(int v);
    int Contrast() const { return contrast_; }
    void SetContrast(int v);
    TWIAScanArea ScanArea() const { return scanArea_; }
    void SetScanArea(TWIAScanArea a);
    int ScanStartX() const { return scanStartX_; }
    int ScanStartY() const { return scanStartY_; }
    int ScanWidth() const { return scanWidth_; }
    int ScanHeight() const { return scanHeight_; }
    void SetScanStartX(int v);
    void SetScanStartY(int v);
    void SetScanWidth(int v);
    void SetScanHeight(int v);

    // The picture of the last successful scan.
    const QImage& Image() const { return image_; }

    // Runs one scan; true when Image holds a new picture.
    bool Numeriser();
    // Writes the settings into the device and its first item; false after a message when the
    // device or the resolution does not fit.
    bool AppliquerProprietes();
    int ResolutionOptiqueX();
    int ResolutionOptiqueY();
    // The bed in pixels at DPI; 0 when the device does not tell it.
    int LargeurVitre();
    int HauteurVitre();

    bool ProprietePeripheriqueExiste(int id);
    bool ProprietePeripheriqueModifiable(int id);
    QVariant LireProprietePeripherique(int id);
    void EcrireProprietePeripherique(int id, const QVariant& valeur);
    bool ProprieteElementModifiable(int id);
    void EcrireProprieteElement(int id, const QVariant& valeur);

    void VerifierOuvert() const;
    bool VerifierPeripherique() const;
    void PretPourOperation() const;
    void LimiterZone();

    // Called when a transfer failed; when a transfer ended without a picture and without an error.
    std::function<void()> OnScanError;
    std::function<void()> OnScanAbort;
    // Told while a transfer runs; returning false abandons it.
    WiaProgression Progression;
    // The standard dialogs of the component's refusals (a scanner that does not fit, a
    // resolution it refuses); unset: the standard error output.
    std::function<void(const QString& message)> Avertissement;
    std::function<void(const QString& message)> Erreur;

private:
    void LireListe();
    int BedEnPixels(int id);

    std::shared_ptr<IWiaBibliotheque> bibliotheque_;
    std::unique_ptr<IWiaPeripherique> peripherique_;
    QStringList peripheriques_;
    bool chargement_ = false;
    bool open_ = false;
    QString selectedDevice_;
    int dpi_ = 150;
    int dpiMax_ = 12000;
    QString fileName_;
    TScanFileFormat format_ = TScanFileFormat::sffAuto;
    TWIAPresence wiaPresent_ = TWIAPresence::wpUnknown;
    TWIAScanMedium scanMedium_ = TWIAScanMedium::smMemory;
    TWIAIntent intent_ = TWIAIntent::wiColor;
    int brightness_ = 0;
    int contrast_ = 0;
    TWIAScanArea scanArea_ = TWIAScanArea::wsaFull;
    int scanStartX_ = 0, scanStartY_ = 0, scanWidth_ = 0, scanHeight_ = 0;
    QImage image_;
};
