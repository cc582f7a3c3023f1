/*
 * Drives a scanner through an injected WIA library: it lists the devices, connects to one by name,
 * writes the settings to it and transfers an image to a file or into memory. The component must be
 * opened and a device selected before a scan. The property accessors check this first and turn
 * library errors into EWIAException with the property's number. Positions and sizes are in pixels
 * at the current DPI, so a change of resolution also changes the limits of the scan area.
 */
#include "platform/scan/UWIAScan.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

QString Guillemets(int id) {
    return QStringLiteral("\"%1\"").arg(id);
}
QString Message(const std::exception& e) {
    return QString::fromUtf8(e.what());
}
// Without a callback the message goes to standard error, so it still appears somewhere when no
// dialogue is installed.
void Sortie(const std::function<void(const QString&)>& dialogue, const QString& message) {
    if (dialogue)
        dialogue(message);
    else
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

} // namespace

QString IdentifiantFormat(TScanFileFormat format) {
    switch (format) {
    case TScanFileFormat::sffBMP:
        return WiaFormat::Bmp;
    case TScanFileFormat::sffBMPRAW:
        return WiaFormat::BmpBrut;
    case TScanFileFormat::sffJPEG:
        return WiaFormat::Jpeg;
    case TScanFileFormat::sffGIF:
        return WiaFormat::Gif;
    case TScanFileFormat::sffPNG:
        return WiaFormat::Png;
    case TScanFileFormat::sffTIFF:
        return WiaFormat::Tiff;
    // No identifier is returned for the automatic format; Numeriser tests for it and leaves the
    // device's own format alone.
    case TScanFileFormat::sffAuto:
        break;
    }
    return {};
}

TWIAScan::TWIAScan(std::shared_ptr<IWiaBibliotheque> bibliotheque, QObject* parent)
    : QObject(parent), bibliotheque_(std::move(bibliotheque)) {}

TWIAScan::~TWIAScan() = default;

// Applies a whole set of stored values. While the flag is set, LimiterZone returns at once, so the
// setters work without an open component or a connected device, and the area is not cut against a
// bed that is not known yet.
void TWIAScan::Charger(const ValeursWIAScan& v) {
    chargement_ = true;
    // The destructor clears the flag even when a setter throws; a flag left set would disable the
    // area limits and the device selection.
    struct Fin {
        bool& drapeau;
        ~Fin() { drapeau = false; }
    } fin{chargement_};
    SetDPI(v.dpi);
    format_ = v.format;
    scanMedium_ = v.scanMedium;
    intent_ = v.intent;
    SetBrightness(v.brightness);
    SetContrast(v.contrast);
    SetScanArea(v.scanArea);
    SetScanStartX(v.scanStartX);
    SetScanStartY(v.scanStartY);
    SetScanWidth(v.scanWidth);
    SetScanHeight(v.scanHeight);
    SetOpen(v.open);
}

// --- the scanner list and the connection

void TWIAScan::SetOpen(bool open) {
    // Closing only lowers the flag. The list and the connection stay, but operations are refused
    // until the component is opened again, which also reads the list anew.
    if (!open) {
        open_ = false;
        return;
    }
    open_ = true;
    LireListe();
}

void TWIAScan::LireListe() {
    peripheriques_.clear();
    try {
        std::unique_ptr<IWiaGestionnaire> gestionnaire = bibliotheque_->CreerGestionnaire();
        // Presence means that the library could create its manager, even if it then reports no
        // device.
        wiaPresent_ = TWIAPresence::wpYes;
        const int n = gestionnaire->Nombre();
        // The manager numbers its devices from 1.
        for (int i = 1; i <= n; ++i)
            peripheriques_
                << gestionnaire->Info(i)->Proprietes().Lire(WiaPropriete::NomPeripherique).toString();
    } catch (const std::exception&) {
        // No library, or one that fails while listing: no scanner, and nothing to tell.
        wiaPresent_ = TWIAPresence::wpNo;
    }
}

void TWIAScan::SetSelectedDevice(const QString& nom) {
    VerifierOuvert();
    // While stored values are being loaded, no connection is attempted.
    if (chargement_)
        return;
    // The old connection is released before the search, so a name that is not found leaves no
    // device connected.
    peripherique_.reset();
    std::unique_ptr<IWiaPeripherique> trouve;
    const QString ancien = selectedDevice_;
    {
        std::unique_ptr<IWiaGestionnaire> gestionnaire = bibliotheque_->CreerGestionnaire();
        const int n = gestionnaire->Nombre();
        for (int i = 1; i <= n; ++i) {
            std::unique_ptr<IWiaInfoPeripherique> info = gestionnaire->Info(i);
            if (info->Proprietes().Lire(WiaPropriete::NomPeripherique).toString() == nom) {
                trouve.reset(); // a later device of the same name replaces the earlier one
                trouve = info->Connecter();
            }
        }
    }
    if (!trouve)
        throw EWIAException(QStringLiteral("Device named \"%1\" not found!").arg(nom));
    // Name and connection are both set before the resolution is read, because the property
    // accessors refuse to work without either. If that reading fails, the earlier name comes back
    // and the new connection is dropped.
    selectedDevice_ = nom;
    peripherique_ = std::move(trouve);
    try {
        dpiMax_ = ResolutionOptiqueY();
    } catch (...) {
        selectedDevice_ = ancien;
        peripherique_.reset();
        throw;
    }
    // The resolution is only ever lowered here: 600 on a device whose vertical optical resolution
    // is 300 becomes 300, while 150 stays 150.
    if (dpi_ > dpiMax_)
        dpi_ = dpiMax_;
}

// --- the settings

void TWIAScan::SetDPI(int dpi) {
    dpi_ = std::min(dpi, dpiMax_);
    // The bed measured in pixels depends on the resolution, so width and height have to be checked
    // again.
    LimiterZone();
}

void TWIAScan::SetBrightness(int v) {
    // Values outside the range are brought to its nearest end, so 150 becomes 100.
    brightness_ = std::clamp(v, -100, 100);
}

void TWIAScan::SetContrast(int v) {
    contrast_ = std::clamp(v, -100, 100);
}

void TWIAScan::SetScanArea(TWIAScanArea a) {
    scanArea_ = a;
    LimiterZone();
}

void TWIAScan::SetScanStartX(int v) {
    scanStartX_ = std::max(v, 0);
    LimiterZone();
}

void TWIAScan::SetScanStartY(int v) {
    scanStartY_ = std::max(v, 0);
    LimiterZone();
}

void TWIAScan::SetScanWidth(int v) {
    scanWidth_ = std::max(v, 0);
    LimiterZone();
}

void TWIAScan::SetScanHeight(int v) {
    scanHeight_ = std::max(v, 0);
    LimiterZone();
}

// Lowers width and height to the size of the bed at the current DPI; a later rise in DPI does not
// bring back a larger value. Outside loading it needs an open component and a connected device,
// since the property checks throw otherwise, after the calling setter has already stored its
// value.
void TWIAScan::LimiterZone() {
    if (chargement_)
        return;
    if (!ProprietePeripheriqueExiste(WiaPropriete::LargeurVitre) ||
        !ProprietePeripheriqueExiste(WiaPropriete::HauteurVitre))
        return;
    scanWidth_ = std::min(scanWidth_, LargeurVitre());
    scanHeight_ = std::min(scanHeight_, HauteurVitre());
}

// --- checks and property accessors

void TWIAScan::VerifierOuvert() const {
    if (!open_)
        throw EWIAException(QStringLiteral("WIAScan component not open for operation!"));
}

// Never returns false: a missing selection or connection is reported by an exception. A name made
// only of spaces counts as no selection.
bool TWIAScan::VerifierPeripherique() const {
    if (selectedDevice_.trimmed().isEmpty())
        throw EWIAException(QStringLiteral("No device selected."));
    if (!peripherique_)
        throw EWIAException(QStringLiteral("Selected device is invalid."));
    return true;
}

void TWIAScan::PretPourOperation() const {
    VerifierOuvert();
    VerifierPeripherique();
}

bool TWIAScan::ProprietePeripheriqueExiste(int id) {
    PretPourOperation();
    try {
        return peripherique_->Proprietes().Existe(id);
    } catch (const std::exception& e) {
        throw EWIAException(QStringLiteral("Failed to check device property") + Guillemets(id) +
                            QStringLiteral(" for existence: ") + Message(e));
    }
}

bool TWIAScan::ProprietePeripheriqueModifiable(int id) {
    PretPourOperation();
    try {
        IWiaProprietes& p = peripherique_->Proprietes();
        // Existence is tested first, so the read-only state is not asked of a property the device
        // does not have.
        return p.Existe(id) && !p.LectureSeule(id);
    } catch (const std::exception& e) {
        throw EWIAException(QStringLiteral("Failed to check device property") + Guillemets(id) +
                            QStringLiteral(" for existence: ") + Message(e));
    }
}

QVariant TWIAScan::LireProprietePeripherique(int id) {
    PretPourOperation();
    try {
        return peripherique_->Proprietes().Lire(id);
    } catch (const std::exception& e) {
        throw EWIAException(QStringLiteral("Failed to get device property") + Guillemets(id) +
                            QStringLiteral(": ") + Message(e));
    }
}

void TWIAScan::EcrireProprietePeripherique(int id, const QVariant& valeur) {
    PretPourOperation();
    try {
        peripherique_->Proprietes().Ecrire(id, valeur);
    } catch (const std::exception& e) {
        throw EWIAException(QStringLiteral("Failed to set device property") + Guillemets(id) +
                            QStringLiteral(" to \"") + valeur.toString() + QStringLiteral("\": ") +
                            Message(e));
    }
}

// Works on the item to be scanned, whose properties are separate from those of the device itself.
bool TWIAScan::ProprieteElementModifiable(int id) {
    PretPourOperation();
    try {
        IWiaProprietes& p = peripherique_->Element().Proprietes();
        return p.Existe(id) && !p.LectureSeule(id);
    } catch (const std::exception& e) {
        throw EWIAException(QStringLiteral("Failed to check item property") + Guillemets(id) +
                            QStringLiteral(" for existence: ") + Message(e));
    }
}

// Does not test whether the property exists or can be written; callers check first where a setting
// is optional and let the exception pass where it is required.
void TWIAScan::EcrireProprieteElement(int id, const QVariant& valeur) {
    PretPourOperation();
    try {
        peripherique_->Element().Proprietes().Ecrire(id, valeur);
    } catch (const std::exception& e) {
        throw EWIAException(QStringLiteral("Failed to set item property") + Guillemets(id) +
                            QStringLiteral(" to \"") + valeur.toString() + QStringLiteral("\": ") +
                            Message(e));
    }
}

int TWIAScan::ResolutionOptiqueX() {
    // A device that does not report the property gives 0 instead of an exception.
    if (!ProprietePeripheriqueExiste(WiaPropriete::ResolutionOptiqueX))
        return 0;
    return LireProprietePeripherique(WiaPropriete::ResolutionOptiqueX).toInt();
}

int TWIAScan::ResolutionOptiqueY() {
    if (!ProprietePeripheriqueExiste(WiaPropriete::ResolutionOptiqueY))
        return 0;
    return LireProprietePeripherique(WiaPropriete::ResolutionOptiqueY).toInt();
}

int TWIAScan::BedEnPixels(int id) {
    if (!ProprietePeripheriqueExiste(id))
        return 0;
    // The bed is given in thousandths of an inch: 8500 at 300 DPI is 8.5 × 300 = 2550 pixels.
    // Fractions are cut off.
    return int(LireProprietePeripherique(id).toDouble() / 1000.0 * dpi_);
}

int TWIAScan::LargeurVitre() {
    return BedEnPixels(WiaPropriete::LargeurVitre);
}

int TWIAScan::HauteurVitre() {
    return BedEnPixels(WiaPropriete::HauteurVitre);
}

// --- the scan

bool TWIAScan::AppliquerProprietes() {
    // Both bed dimensions are required because a full scan takes its extent from them, and a
    // missing one would count as 0 pixels.
    if (!ProprietePeripheriqueExiste(WiaPropriete::LargeurVitre) ||
        !ProprietePeripheriqueExiste(WiaPropriete::HauteurVitre)) {
        Sortie(Avertissement, QStringLiteral("Scanner not compatible with this software, sorry!"));
        return false;
    }
    try {
        if (ProprietePeripheriqueModifiable(WiaPropriete::NombrePages))
            EcrireProprietePeripherique(WiaPropriete::NombrePages, 1);
        if (ProprietePeripheriqueModifiable(WiaPropriete::TaillePage))
            EcrireProprietePeripherique(WiaPropriete::TaillePage, 0);
    } catch (const std::exception&) {
        // the page settings are a convenience: a device that refuses them still scans
    }
    const bool couleur = intent_ == TWIAIntent::wiColor;
    // Every intent other than wiColor takes the second value of each pair, so the depth is 24 for
    // colour and 8 otherwise.
    const std::pair<int, int> mode[] = {{WiaPropriete::TypeDonnees, couleur ? 3 : 2},
                                        {WiaPropriete::Intention, couleur ? 1 : 2},
                                        {WiaPropriete::Profondeur, couleur ? 24 : 8}};
    for (const auto& [id, valeur] : mode)
        if (ProprieteElementModifiable(id))
            EcrireProprieteElement(id, valeur);
    if (ProprieteElementModifiable(WiaPropriete::Luminosite))
        EcrireProprieteElement(WiaPropriete::Luminosite, brightness_);
    if (ProprieteElementModifiable(WiaPropriete::Contraste))
        EcrireProprieteElement(WiaPropriete::Contraste, contrast_);
    try {
        // Written without a prior check, unlike the settings above: a scan at another resolution
        // would not match the pixel extents computed from dpi_. A refusal is reported through the
        // error callback and ends the scan with false.
        EcrireProprieteElement(WiaPropriete::ResolutionX, dpi_);
        EcrireProprieteElement(WiaPropriete::ResolutionY, dpi_);
    } catch (const std::exception&) {
        Sortie(Erreur,
               QStringLiteral("DPI value %1 is not supported on this device through WIA interface. Try one "
                              "of these DPI values: 75, 100, 150, 200, 300, 600 or select a different "
                              "scanning device.")
                   .arg(dpi_));
        return false;
    }
    // A full scan starts at 0, 0 and takes the whole bed at the current DPI; 8500 by 11000
    // thousandths at 200 DPI gives 1700 by 2200 pixels. These four writes are required, so a
    // failure reaches the caller as an exception.
    const bool entiere = scanArea_ == TWIAScanArea::wsaFull;
    EcrireProprieteElement(WiaPropriete::DebutX, entiere ? 0 : scanStartX_);
    EcrireProprieteElement(WiaPropriete::DebutY, entiere ? 0 : scanStartY_);
    EcrireProprieteElement(WiaPropriete::EtendueX, entiere ? LargeurVitre() : scanWidth_);
    EcrireProprieteElement(WiaPropriete::EtendueY, entiere ? HauteurVitre() : scanHeight_);
    return true;
}

// Returns true only once the image is saved or decoded. False means that the settings were
// refused, the transfer failed or nothing was transferred; problems in saving or decoding throw
// instead.
bool TWIAScan::Numeriser() {
    PretPourOperation();
    if (!AppliquerProprietes())
        return false;
    if (format_ != TScanFileFormat::sffAuto && ProprieteElementModifiable(WiaPropriete::Format))
        EcrireProprieteElement(WiaPropriete::Format, IdentifiantFormat(format_));

    // Remembers a failed transfer, so that the end of the method does not also report it as an
    // abort.
    bool erreur = false;
    std::optional<WiaFichierImage> fichier;
    try {
        fichier = bibliotheque_->Transferer(peripherique_->Element(), WiaFormat::Bmp, Progression);
    } catch (const std::exception&) {
        erreur = true;
        if (OnScanError)
            OnScanError();
    }
    // For the file medium the received bytes are written as they came, without decoding, and
    // image_ is left untouched.
    if (fichier && scanMedium_ == TWIAScanMedium::smFile) {
        if (fileName_.isEmpty())
            throw EWIAException(QStringLiteral("No output filename specified for ScanToFile!"));
        QFile::remove(fileName_);
        QFile f(fileName_);
        if (!f.open(QIODevice::WriteOnly) || f.write(fichier->donnees) != fichier->donnees.size())
            throw EWIAException(QStringLiteral("Failed to save the scanned image to ") + fileName_);
        return true;
    }
    if (fichier) {
        // The previous image is cleared first, so an unknown format or a failed decoding does not
        // leave an older scan looking like the new one.
        image_ = QImage();
        // The decoder follows the format reported with the received data, not the one requested in
        // format_. Only BMP and JPEG can be taken into memory.
        const char* decodeur = nullptr;
        if (fichier->format == WiaFormat::Bmp || fichier->format == WiaFormat::BmpBrut)
            decodeur = "BMP";
        else if (fichier->format == WiaFormat::Jpeg ||
                 fichier->format == QLatin1String("{344ee2b2-39db-4dde-8173-c4b75f8f1e49}") ||
                 fichier->format == QLatin1String("{43e14614-c80a-4850-baf3-4b152dc8da27}"))
            decodeur = "JPG";
        else
            throw EWIAException(QStringLiteral("Unknown image format ") + fichier->format +
                                QStringLiteral(" when reading from memory steam"));
        QImage image = QImage::fromData(fichier->donnees, decodeur);
        // Decoding goes into a local image, so image_ receives only a valid result.
        if (image.isNull())
            throw EWIAException(QStringLiteral("Failed to decode the scanned image"));
        image_ = std::move(image);
        return true;
    }
    // Reached when no data arrived; without a transfer error this counts as an abort.
    if (!erreur && OnScanAbort)
        OnScanAbort();
    return false;
}
