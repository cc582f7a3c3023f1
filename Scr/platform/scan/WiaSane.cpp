/*
 * Drives scanners through SANE behind the property-based interfaces that TWIAScan works with.
 * Control runs from a manager that lists device names, to an info object that opens one, to a
 * device whose single item takes the settings and is then handed to the transfer. Most settings go
 * to SANE options as soon as they are written, but the scan area is kept in pixels and turned into
 * millimetres only when a transfer begins, so the resolution must be written before that. The
 * transfer gathers the raw frames, builds an 8-bit picture and returns it as a BMP. Managers,
 * infos and devices share one counted SANE session.
 */
#include "platform/scan/WiaSane.h"

#include <chrono>
#include <thread>

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

// SANE gives the scan edges in millimetres, while the component counts in thousandths of an inch
// and in pixels, so each crossing between the two goes through this factor.
constexpr double kMmParPouce = 25.4;

// Joins the context to SANE's own text for the status and throws it. Being noreturn, it lets
// callers go on after the check as if the status were good.
[[noreturn]] void Echec(const QString& quoi, SANE_Status statut) {
    throw std::runtime_error(
        (quoi + QStringLiteral(": ") + QString::fromUtf8(sane_strstatus(statut))).toStdString());
}

// --- the SANE session, shared by every manager and device alive

QMutex verrouSession;
// Guarded by verrouSession. sane_init runs on the step from 0 to 1 and sane_exit on the step from
// 1 to 0.
int utilisateursSession = 0;

// One share in the SANE library. Objects that need SANE running hold it by shared_ptr, so the
// library stops only after the last of them is gone.
class Session {
public:
    Session() {
        QMutexLocker verrou(&verrouSession);
        if (utilisateursSession == 0) {
            SANE_Int version = 0;
            const SANE_Status s = sane_init(&version, nullptr);
            if (s != SANE_STATUS_GOOD)
                Echec(QStringLiteral("SANE could not start"), s);
        }
        // Counted only once sane_init has succeeded: a constructor that throws runs no destructor,
        // so counting earlier would leave the number one too high and sane_exit would never come.
        ++utilisateursSession;
    }
    ~Session() {
        QMutexLocker verrou(&verrouSession);
        if (--utilisateursSession == 0)
            sane_exit();
    }
    // A copy would run the destructor without having counted itself, and so end the session under
    // its other users.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// --- one device's options, by name

class Options {
public:
    // Does not own the handle: it must stay open for as long as this object is used.
    explicit Options(SANE_Handle h) : h_(h) { Relire(); }

    // Rebuilds the map from option name to option number. If the count cannot be read the map
    // stays empty, and the device then looks as if it had no options.
    void Relire() {
        index_.clear();
        SANE_Int n = 0;
        // Option 0 of a SANE device holds the number of its options, itself included, which is why
        // the loop below runs from 1 to n - 1.
        if (sane_control_option(h_, 0, SANE_ACTION_GET_VALUE, &n, nullptr) != SANE_STATUS_GOOD)
            return;
        for (SANE_Int i = 1; i < n; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(h_, i);
            // Group headings and other entries without a name cannot be looked up, so they are
            // left out.
            if (d && d->name && *d->name)
                index_.insert(QString::fromLatin1(d->name), i);
        }
    }

    // Null for an option that is unknown or currently inactive. Setting one option can switch
    // another on or off, so the descriptor is asked for again each time and only the number is
    // kept.
    const SANE_Option_Descriptor* Descripteur(const char* nom) const {
        const int i = index_.value(QString::fromLatin1(nom), -1);
        if (i < 0)
            return nullptr;
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h_, i);
        return d && SANE_OPTION_IS_ACTIVE(d->cap) ? d : nullptr;
    }
    bool Existe(const char* nom) const { return Descripteur(nom) != nullptr; }
    bool Modifiable(const char* nom) const {
        const SANE_Option_Descriptor* d = Descripteur(nom);
        return d && SANE_OPTION_IS_SETTABLE(d->cap);
    }

    // A number option's value, in its unit (fixed-point values as reals).
    double LireNombre(const char* nom) const {
        const SANE_Option_Descriptor* d = Requis(nom);
        // SANE writes the value straight into this word, so the option must be a number that holds
        // a single value.
        SANE_Word w = 0;
        const SANE_Status s = sane_control_option(h_, index_.value(QString::fromLatin1(nom)),
                                                  SANE_ACTION_GET_VALUE, &w, nullptr);
        if (s != SANE_STATUS_GOOD)
            Echec(QStringLiteral("Cannot read option %1").arg(QString::fromLatin1(nom)), s);
        // Fixed-point words carry 16 fractional bits: a raw 98304 is 1.5.
        return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
    }
    // The largest value the option takes (its value when it has no constraint).
    double Maximum(const char* nom) const {
        const SANE_Option_Descriptor* d = Requis(nom);
        const auto valeur = [d](SANE_Word w) {
            return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
        };
        if (d->constraint_type == SANE_CONSTRAINT_RANGE)
            return valeur(d->constraint.range->max);
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            double m = 0;
            // The first word of a SANE list is its length: 75, 150 and 300 dpi are stored as 3,
            // 75, 150, 300, and the result is 300. With m starting at 0, a list of negative values
            // only gives 0.
            for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
                m = std::max(m, valeur(d->constraint.word_list[i]));
            return m;
        }
        return LireNombre(nom);
    }
    // The option's range, for scaling; false when it has none.
    bool Plage(const char* nom, double& min, double& max) const {
        const SANE_Option_Descriptor* d = Requis(nom);
        if (d->constraint_type != SANE_CONSTRAINT_RANGE)
            return false;
        const auto valeur = [d](SANE_Word w) {
            return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
        };
        min = valeur(d->constraint.range->min);
        max = valeur(d->constraint.range->max);
        // A range of one point returns false although min and max are filled, and Echelle then
        // writes the value unscaled.
        return max > min;
    }
    // Whether the value is one the option takes (its range or its list).
    bool Accepte(const char* nom, double v) const {
        const SANE_Option_Descriptor* d = Requis(nom);
        const auto valeur = [d](SANE_Word w) {
            return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
        };
        // The small margin absorbs the rounding of fixed-point bounds. The step of the range is
        // not tested, so a value between two steps passes here; the resolution is read back after
        // writing for that reason.
        if (d->constraint_type == SANE_CONSTRAINT_RANGE)
            return v >= valeur(d->constraint.range->min) - 1e-9 &&
                   v <= valeur(d->constraint.range->max) + 1e-9;
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
                if (std::abs(valeur(d->constraint.word_list[i]) - v) < 1e-6)
                    return true;
            return false;
        }
        // Without a constraint nothing can be refused beforehand; the device has its say when the
        // value is written.
        return true;
    }
    void EcrireNombre(const char* nom, double v) {
        const SANE_Option_Descriptor* d = Requis(nom);
        // Integer options get the nearest whole number, so 63.5 is sent as 64.
        SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(v) : SANE_Word(std::lround(v));
        // Starts at 0 so that a backend that leaves it untouched signals nothing.
        SANE_Int info = 0;
        const SANE_Status s =
            sane_control_option(h_, index_.value(QString::fromLatin1(nom)), SANE_ACTION_SET_VALUE, &w, &info);
        if (s != SANE_STATUS_GOOD)
            Echec(QStringLiteral("Cannot set option %1").arg(QString::fromLatin1(nom)), s);
        // The device says its options have changed, so the map is rebuilt before the next lookup
        // by name.
        if (info & SANE_INFO_RELOAD_OPTIONS)
            Relire();
    }
    // Tells whether a text option offers this value. The comparison is exact, case included.
    bool ListeContient(const char* nom, const char* valeur) const {
        const SANE_Option_Descriptor* d = Descripteur(nom);
        if (!d || d->type != SANE_TYPE_STRING)
            return false;
        // A text option without a list cannot be checked here, so the answer is yes and
        // EcrireTexte reports a refusal.
        if (d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return true;
        for (const SANE_String_Const* c = d->constraint.string_list; *c; ++c)
            if (std::strcmp(*c, valeur) == 0)
                return true;
        return false;
    }
    void EcrireTexte(const char* nom, const char* valeur) {
        const SANE_Option_Descriptor* d = Requis(nom);
        // SANE expects a buffer of the option's full size, even for a short text: "Gray" needs 5
        // bytes, but an option of size 32 gets 32. The zero filling also supplies the terminator,
        // which the copy below does not bring.
        QByteArray tampon(std::max<int>(d->size, int(std::strlen(valeur)) + 1), '\0');
        std::memcpy(tampon.data(), valeur, std::strlen(valeur));
        SANE_Int info = 0;
        const SANE_Status s = sane_control_option(h_, index_.value(QString::fromLatin1(nom)),
                                                  SANE_ACTION_SET_VALUE, tampon.data(), &info);
        if (s != SANE_STATUS_GOOD)
            Echec(QStringLiteral("Cannot set option %1").arg(QString::fromLatin1(nom)), s);
        if (info & SANE_INFO_RELOAD_OPTIONS)
            Relire();
    }

private:
    // Descripteur for callers that cannot go on without the option: it throws instead of returning
    // null, so they use the result unchecked.
    const SANE_Option_Descriptor* Requis(const char* nom) const {
        const SANE_Option_Descriptor* d = Descripteur(nom);
        if (!d)
            throw std::runtime_error(std::string("The device has no option ") + nom);
        return d;
    }

    SANE_Handle h_;
    QHash<QString, int> index_;
};

// --- the device and its item

class ProprietesPeripherique : public IWiaProprietes {
public:
    // Keeps a reference to the options, which must outlive it; the order of the members in
    // PeripheriqueSane sees to that.
    ProprietesPeripherique(QString nom, Options& options) : nom_(std::move(nom)), options_(options) {}

    bool Existe(int id) override {
        switch (id) {
        case WiaPropriete::NomPeripherique:
            return true;
        case WiaPropriete::LargeurVitre:
            return options_.Existe(SANE_NAME_SCAN_BR_X);
        case WiaPropriete::HauteurVitre:
            return options_.Existe(SANE_NAME_SCAN_BR_Y);
        case WiaPropriete::ResolutionOptiqueX:
        case WiaPropriete::ResolutionOptiqueY:
            return options_.Existe(SANE_NAME_SCAN_RESOLUTION);
        default:
            return false;
        }
    }
    QVariant Lire(int id) override {
        switch (id) {
        case WiaPropriete::NomPeripherique:
            return nom_;
        case WiaPropriete::LargeurVitre:
            // The farthest position of the right edge is taken as the width of the bed: 215.9 mm /
            // 25.4 * 1000 gives 8500 thousandths of an inch.
            return std::round(options_.Maximum(SANE_NAME_SCAN_BR_X) / kMmParPouce * 1000.0);
        case WiaPropriete::HauteurVitre:
            return std::round(options_.Maximum(SANE_NAME_SCAN_BR_Y) / kMmParPouce * 1000.0);
        case WiaPropriete::ResolutionOptiqueX:
        case WiaPropriete::ResolutionOptiqueY:
            // Both axes answer from the one resolution option, with its largest value.
            return int(options_.Maximum(SANE_NAME_SCAN_RESOLUTION));
        default:
            throw std::runtime_error("No such property");
        }
    }
    void Ecrire(int, const QVariant&) override { throw std::runtime_error("The property is read-only"); }
    bool LectureSeule(int) override { return true; }

private:
    QString nom_;
    Options& options_;
};

// What the item keeps until the transfer: the scan area in pixels, and the resolution it is in.
struct Zone {
    // 0 until a resolution has been accepted; AppliquerZone then leaves the device's own area
    // alone.
    int dpi = 0;
    int debutX = 0, debutY = 0, etendueX = 0, etendueY = 0;
};

// The settings of the item. Mode, depth, brightness, contrast and resolution reach the device as
// soon as they are written; the area only goes into the Zone shared with the device object,
// because its pixels mean nothing without the resolution.
class ProprietesElement : public IWiaProprietes {
public:
    ProprietesElement(Options& options, Zone& zone) : options_(options), zone_(zone) {}

    bool Existe(int id) override {
        switch (id) {
        case WiaPropriete::TypeDonnees:
        case WiaPropriete::Intention:
        case WiaPropriete::Profondeur:
            return options_.Existe(SANE_NAME_SCAN_MODE);
        case WiaPropriete::Luminosite:
            return options_.Existe(SANE_NAME_BRIGHTNESS);
        case WiaPropriete::Contraste:
            return options_.Existe(SANE_NAME_CONTRAST);
        case WiaPropriete::ResolutionX:
        case WiaPropriete::ResolutionY:
            return options_.Existe(SANE_NAME_SCAN_RESOLUTION);
        case WiaPropriete::DebutX:
        case WiaPropriete::DebutY:
        case WiaPropriete::EtendueX:
        case WiaPropriete::EtendueY:
            return options_.Existe(SANE_NAME_SCAN_TL_X) && options_.Existe(SANE_NAME_SCAN_BR_X);
        default:
            return false;
        }
    }
    QVariant Lire(int id) override {
        switch (id) {
        case WiaPropriete::ResolutionX:
        case WiaPropriete::ResolutionY:
            return int(std::lround(options_.LireNombre(SANE_NAME_SCAN_RESOLUTION)));
        // The area is read back as last written, in pixels, and not as the device holds it.
        case WiaPropriete::DebutX:
            return zone_.debutX;
        case WiaPropriete::DebutY:
            return zone_.debutY;
        case WiaPropriete::EtendueX:
            return zone_.etendueX;
        case WiaPropriete::EtendueY:
            return zone_.etendueY;
        default:
            throw std::runtime_error("The property cannot be read");
        }
    }
    void Ecrire(int id, const QVariant& valeur) override {
        switch (id) {
        case WiaPropriete::TypeDonnees:
        case WiaPropriete::Intention: {
            // The two properties code colour differently, 3 for the data type and 1 for the
            // intent. Any other number selects grey.
            const bool couleur = id == WiaPropriete::TypeDonnees ? valeur.toInt() == 3 : valeur.toInt() == 1;
            const char* mode = couleur ? SANE_VALUE_SCAN_MODE_COLOR : SANE_VALUE_SCAN_MODE_GRAY;
            if (!options_.ListeContient(SANE_NAME_SCAN_MODE, mode))
                throw std::runtime_error(std::string("The device has no mode ") + mode);
            options_.EcrireTexte(SANE_NAME_SCAN_MODE, mode);
            return;
        }
        // The value passed is not used. A device whose depth cannot be set to 8 keeps its own, and
        // Echantillon brings 16-bit samples down later.
        case WiaPropriete::Profondeur:
            // 24 bits of colour and 8 of grey are both 8 bits a sample
            if (options_.Modifiable(SANE_NAME_BIT_DEPTH) && options_.Accepte(SANE_NAME_BIT_DEPTH, 8))
                options_.EcrireNombre(SANE_NAME_BIT_DEPTH, 8);
            return;
        case WiaPropriete::Luminosite:
            Echelle(SANE_NAME_BRIGHTNESS, valeur.toInt());
            return;
        case WiaPropriete::Contraste:
            Echelle(SANE_NAME_CONTRAST, valeur.toInt());
            return;
        case WiaPropriete::ResolutionX:
        case WiaPropriete::ResolutionY: {
            const int dpi = valeur.toInt();
            // Tested before writing, so that a value outside the range or list never reaches the
            // device.
            if (!options_.Accepte(SANE_NAME_SCAN_RESOLUTION, dpi))
                throw std::runtime_error("The device does not take that resolution");
            options_.EcrireNombre(SANE_NAME_SCAN_RESOLUTION, dpi);
            // a device that rounds the resolution does not take it either
            if (std::lround(options_.LireNombre(SANE_NAME_SCAN_RESOLUTION)) != dpi)
                throw std::runtime_error("The device does not take that resolution");
            // Recorded only after the device has confirmed it. After a refusal the zone keeps its
            // earlier resolution.
            zone_.dpi = dpi;
            return;
        }
        // Negative positions and extents are stored as 0. The upper limit is applied in
        // AppliquerZone, where the size of the bed is known.
        case WiaPropriete::DebutX:
            zone_.debutX = std::max(valeur.toInt(), 0);
            return;
        case WiaPropriete::DebutY:
            zone_.debutY = std::max(valeur.toInt(), 0);
            return;
        case WiaPropriete::EtendueX:
            zone_.etendueX = std::max(valeur.toInt(), 0);
            return;
        case WiaPropriete::EtendueY:
            zone_.etendueY = std::max(valeur.toInt(), 0);
            return;
        default:
            throw std::runtime_error("The property cannot be written");
        }
    }
    bool LectureSeule(int id) override {
        switch (id) {
        case WiaPropriete::TypeDonnees:
        case WiaPropriete::Intention:
        case WiaPropriete::Profondeur:
            // The depth follows the mode option here, so it can count as writable on a device that
            // has no depth option; writing it then does nothing.
            return !options_.Modifiable(SANE_NAME_SCAN_MODE);
        case WiaPropriete::Luminosite:
            return !options_.Modifiable(SANE_NAME_BRIGHTNESS);
        case WiaPropriete::Contraste:
            return !options_.Modifiable(SANE_NAME_CONTRAST);
        case WiaPropriete::ResolutionX:
        case WiaPropriete::ResolutionY:
            return !options_.Modifiable(SANE_NAME_SCAN_RESOLUTION);
        case WiaPropriete::DebutX:
        case WiaPropriete::DebutY:
        case WiaPropriete::EtendueX:
        case WiaPropriete::EtendueY:
            return !options_.Modifiable(SANE_NAME_SCAN_TL_X);
        default:
            return true;
        }
    }

private:
    // -100 to 100 onto the option's own range; an option without a range takes the value.
    void Echelle(const char* nom, int v) {
        // For a range of -127 to 127, a value of 50 gives -127 + 150 / 200 * 254 = 63.5, and 0
        // falls on the middle of the range.
        double min = 0, max = 0;
        double valeur = v;
        if (options_.Plage(nom, min, max))
            valeur = min + (v + 100) / 200.0 * (max - min);
        options_.EcrireNombre(nom, valeur);
    }

    Options& options_;
    Zone& zone_;
};

class ElementSane;

// An open scanner. It owns the handle and closes it, and it holds the options and the zone that
// the device's and the item's properties both work on.
class PeripheriqueSane : public IWiaPeripherique {
public:
    PeripheriqueSane(std::shared_ptr<Session> session, const QString& nom, SANE_Handle h)
        : session_(std::move(session)), h_(h), options_(h), proprietes_(nom, options_), element_(*this) {}
    // The body runs before the members are destroyed, so the handle is closed while session_ still
    // keeps SANE running.
    ~PeripheriqueSane() override { sane_close(h_); }

    IWiaProprietes& Proprietes() override { return proprietes_; }
    IWiaElement& Element() override { return element_; }

    SANE_Handle Handle() const { return h_; }
    Options& LesOptions() { return options_; }
    Zone& LaZone() { return zone_; }

private:
    // The only kind of item Transferer accepts. Its reference back to the device leads the
    // transfer to the handle and the zone, so it must not be used after the device is gone.
    class Item : public IWiaElement {
    public:
        explicit Item(PeripheriqueSane& p) : p_(p), proprietes_(p.options_, p.zone_) {}
        IWiaProprietes& Proprietes() override { return proprietes_; }
        PeripheriqueSane& Peripherique() { return p_; }

    private:
        PeripheriqueSane& p_;
        ProprietesElement proprietes_;
    };

    // The order of these members matters: options_ reads the device through the handle, and
    // proprietes_ and element_ keep references to options_ and zone_, so those must be built first
    // and destroyed last.
    std::shared_ptr<Session> session_;
    SANE_Handle h_;
    Options options_;
    Zone zone_;
    ProprietesPeripherique proprietes_;
    Item element_;

    // Item is private, and Transferer has to name it in its cast.
    friend class BibliothequeSaneImpl;
};

// What is known of a scanner before it is opened: its name and nothing else. Listing the scanners
// therefore opens none of them.
class ProprietesInfo : public IWiaProprietes {
public:
    explicit ProprietesInfo(QString nom) : nom_(std::move(nom)) {}
    bool Existe(int id) override { return id == WiaPropriete::NomPeripherique; }
    QVariant Lire(int id) override {
        if (id != WiaPropriete::NomPeripherique)
            throw std::runtime_error("No such property");
        return nom_;
    }
    void Ecrire(int, const QVariant&) override { throw std::runtime_error("The property is read-only"); }
    bool LectureSeule(int) override { return true; }

private:
    QString nom_;
};

class InfoSane : public IWiaInfoPeripherique {
public:
    // proprietes_ is built from the member nom_, since the parameter has already been moved from.
    // This relies on nom_ being declared before it.
    InfoSane(std::shared_ptr<Session> session, QString nom)
        : session_(std::move(session)), nom_(std::move(nom)), proprietes_(nom_) {}
    IWiaProprietes& Proprietes() override { return proprietes_; }
    std::unique_ptr<IWiaPeripherique> Connecter() override {
        SANE_Handle h = nullptr;
        // The name goes back to SANE in UTF-8, the encoding it was read with in GestionnaireSane.
        // The temporary bytes live until the call returns.
        const SANE_Status s = sane_open(nom_.toUtf8().constData(), &h);
        if (s != SANE_STATUS_GOOD)
            Echec(QStringLiteral("Cannot open %1").arg(nom_), s);
        // The device takes over the handle and a share of the session, so it may outlive both this
        // object and the manager.
        return std::make_unique<PeripheriqueSane>(session_, nom_, h);
    }

private:
    std::shared_ptr<Session> session_;
    QString nom_;
    ProprietesInfo proprietes_;
};

// A snapshot of the scanners taken at construction. One plugged in later appears only in a new
// manager.
class GestionnaireSane : public IWiaGestionnaire {
public:
    // The session comes first because SANE must be started before it can list devices. If the
    // listing fails, the member is destroyed and gives its share back.
    GestionnaireSane() : session_(std::make_shared<Session>()) {
        const SANE_Device** liste = nullptr;
        const SANE_Status s = sane_get_devices(&liste, SANE_FALSE);
        if (s != SANE_STATUS_GOOD)
            Echec(QStringLiteral("Cannot list the scanners"), s);
        // The list ends with a null pointer and belongs to SANE, which may reuse it on the next
        // listing, so the names are copied.
        for (const SANE_Device** d = liste; d && *d; ++d)
            noms_ << QString::fromUtf8((*d)->name);
    }
    int Nombre() override { return int(noms_.size()); }
    std::unique_ptr<IWiaInfoPeripherique> Info(int index) override {
        if (index < 1 || index > noms_.size())
            throw std::runtime_error("No such device");
        return std::make_unique<InfoSane>(session_, noms_.at(index - 1));
    }

private:
    std::shared_ptr<Session> session_;
    QStringList noms_;
};

// --- the transfer

// Stops a started scan unless it reached its end.
struct Annulation {
    SANE_Handle h;
    // Cleared once Transferer has called sane_cancel itself; otherwise each early return or
    // exception ends the scan through the destructor.
    bool actif = true;
    ~Annulation() {
        if (!actif)
            return;
        // The backends' reader threads are cancelled asynchronously: one cancelled inside the
        // allocator keeps its lock, and the program hangs as the thread ends. Given a moment, the
        // reader waits on its full pipe or its delay, where the cancel is harmless. The moment is a
        // margin found by trial, not a guarantee: the backends give no way to know.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sane_cancel(h);
    }
};

// Makes managers and runs transfers. It keeps no state of its own: what a transfer needs comes
// from the item.
class BibliothequeSaneImpl : public IWiaBibliotheque {
public:
    std::unique_ptr<IWiaGestionnaire> CreerGestionnaire() override {
        return std::make_unique<GestionnaireSane>();
    }

    // The requested format is ignored: the result is a BMP and is labelled as one. Nothing is
    // returned when the scan was cancelled, and failures throw.
    std::optional<WiaFichierImage> Transferer(IWiaElement& element, const QString&,
                                              const WiaProgression& progression) override {
        auto* item = dynamic_cast<PeripheriqueSane::Item*>(&element);
        if (!item)
            throw std::runtime_error("Not a SANE item");
        PeripheriqueSane& p = item->Peripherique();
        // The options must be set before sane_start, which begins the scan with the values then in
        // force.
        AppliquerZone(p);

        SANE_Handle h = p.Handle();
        Annulation annulation{h};
        QByteArray rouge, vert, bleu, donnees;
        SANE_Parameters params{};
        bool derniere = false;
        int lignes = 0;
        // One turn for each frame. Grey and interleaved colour come in one frame; a three-pass
        // scanner sends red, green and blue in separate ones, each with its own sane_start, and
        // marks the last.
        while (!derniere) {
            SANE_Status s = sane_start(h);
            if (s == SANE_STATUS_CANCELLED)
                return std::nullopt;
            if (s != SANE_STATUS_GOOD)
                Echec(QStringLiteral("The scan could not start"), s);
            // Asked after the start, when SANE's figures are exact; before it they are only an
            // estimate.
            s = sane_get_parameters(h, &params);
            if (s != SANE_STATUS_GOOD)
                Echec(QStringLiteral("The scan has no parameters"), s);
            QByteArray trame;
            // Multiplied in 64 bits: 119040 bytes a line over 28000 lines is about 3.3 billion,
            // more than an int holds.
            const qint64 attendu = params.lines > 0 ? qint64(params.bytes_per_line) * params.lines
                                                    : 0; // unknown for hand scanners
            if (attendu > 0)
                trame.reserve(attendu);
            SANE_Byte tampon[64 * 1024];
            // A read may bring less than the buffer holds, so reading goes on until the end of the
            // frame is reported as a status.
            for (;;) {
                SANE_Int lu = 0;
                s = sane_read(h, tampon, sizeof tampon, &lu);
                if (s == SANE_STATUS_EOF)
                    break;
                if (s == SANE_STATUS_CANCELLED)
                    return std::nullopt;
                if (s != SANE_STATUS_GOOD)
                    Echec(QStringLiteral("The scan failed"), s);
                trame.append(reinterpret_cast<const char*>(tampon), lu);
                if (progression) {
                    // The share of the current frame: 500 bytes of 2000 give 25. A three-pass scan
                    // therefore starts again from 0 with each colour, and an unknown height stays
                    // at 0.
                    const int pourcent =
                        attendu > 0 ? int(std::min<qint64>(100, trame.size() * 100 / attendu)) : 0;
                    if (!progression(pourcent)) {
                        sane_cancel(h);
                        // The scan has just been cancelled, so the guard must not do it a second
                        // time.
                        annulation.actif = false;
                        return std::nullopt;
                    }
                }
            }
            // Also protects the division below.
            if (params.bytes_per_line <= 0)
                throw std::runtime_error("The scan gave no line");
            // Counted from the bytes received, since the announced height may be unknown. An
            // incomplete last line is dropped: 1050 bytes at 100 a line make 10 lines.
            lignes = int(trame.size() / params.bytes_per_line);
            switch (params.format) {
            case SANE_FRAME_RED:
                rouge = trame;
                break;
            case SANE_FRAME_GREEN:
                vert = trame;
                break;
            case SANE_FRAME_BLUE:
                bleu = trame;
                break;
            // Grey and interleaved colour, where one frame is the whole picture.
            default:
                donnees = trame;
                break;
            }
            derniere = params.last_frame;
        }
        sane_cancel(h); // ends the scan cycle, as every frontend does
        annulation.actif = false;

        // params and lignes are those of the last frame read. For three passes, Image checks the
        // two other colours against them.
        QImage image = Image(params, lignes, donnees, rouge, vert, bleu);
        if (image.isNull())
            throw std::runtime_error("The scanner's picture format is not supported");
        WiaFichierImage fichier;
        fichier.format = WiaFormat::Bmp;
        QBuffer buffer(&fichier.donnees);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "BMP"))
            throw std::runtime_error("The picture could not be encoded");
        return fichier;
    }

private:
    // Turns the stored pixels into millimetres and writes the four edges, limited to the bed.
    // Without a resolution, or when the edges cannot be set, the device keeps the area it has.
    static void AppliquerZone(PeripheriqueSane& p) {
        Options& o = p.LesOptions();
        const Zone& z = p.LaZone();
        if (z.dpi <= 0 || !o.Modifiable(SANE_NAME_SCAN_TL_X) || !o.Modifiable(SANE_NAME_SCAN_BR_X))
            return;
        // 300 pixels at 150 dpi are 2 inches, or 50.8 mm.
        const auto mm = [&z](int px) { return px / double(z.dpi) * kMmParPouce; };
        const double maxX = o.Maximum(SANE_NAME_SCAN_BR_X), maxY = o.Maximum(SANE_NAME_SCAN_BR_Y);
        const double tlx = std::min(mm(z.debutX), maxX), tly = std::min(mm(z.debutY), maxY);
        // the corner first at the origin, so that no step makes the area empty or inverted
        o.EcrireNombre(SANE_NAME_SCAN_TL_X, 0);
        o.EcrireNombre(SANE_NAME_SCAN_TL_Y, 0);
        // The far edge is the start plus the extent, cut at the bed: a start of 25.4 mm and an
        // extent of 254 mm on a bed of 215.9 mm end at 215.9.
        o.EcrireNombre(SANE_NAME_SCAN_BR_X, std::min(tlx + mm(z.etendueX), maxX));
        o.EcrireNombre(SANE_NAME_SCAN_BR_Y, std::min(tly + mm(z.etendueY), maxY));
        o.EcrireNombre(SANE_NAME_SCAN_TL_X, tlx);
        o.EcrireNombre(SANE_NAME_SCAN_TL_Y, tly);
    }

    // One sample of 8 bits from a sample of the frame's depth (16 bits in the machine's order).
    static int Echantillon(const uchar* ligne, int i, int depth) {
        // Meant for depths of 8 and 16. One-bit pictures are unpacked by the callers and do not
        // come here.
        if (depth == 8)
            return ligne[i];
        quint16 v;
        // Copied rather than read through a cast pointer, since the line may not be aligned for
        // 16-bit access.
        std::memcpy(&v, ligne + 2 * i, 2);
        // Keeps the high byte: 0xABCD becomes 0xAB.
        return v >> 8;
    }

    // Builds the picture from one interleaved or grey frame, or from three colour frames. A null
    // image means nothing could be built, which Transferer turns into an error.
    static QImage Image(const SANE_Parameters& p, int lignes, const QByteArray& donnees,
                        const QByteArray& rouge, const QByteArray& vert, const QByteArray& bleu) {
        const int w = p.pixels_per_line, bpl = p.bytes_per_line;
        if (w <= 0 || lignes <= 0)
            return {};
        const bool troisPasses =
            p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
        if (p.format == SANE_FRAME_GRAY) {
            QImage image(w, lignes, QImage::Format_Grayscale8);
            for (int y = 0; y < lignes; ++y) {
                // Lines are found by bytes_per_line and not by the width, because a scanner may
                // pad its lines. The destination goes through scanLine for the same reason.
                const auto* src = reinterpret_cast<const uchar*>(donnees.constData()) + qint64(y) * bpl;
                uchar* dst = image.scanLine(y);
                // One-bit pixels are packed from the high bit down: pixel 10 is in byte 1, shifted
                // right by 5.
                for (int x = 0; x < w; ++x)
                    dst[x] = p.depth == 1 ? ((src[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255) // a set bit is black
                                          : uchar(Echantillon(src, x, p.depth));
            }
            return image;
        }
        if (p.format == SANE_FRAME_RGB || troisPasses) {
            // lignes comes from the last pass alone, so a colour that is missing or shorter would
            // be read past its end.
            if (troisPasses && (rouge.size() < qint64(bpl) * lignes || vert.size() < qint64(bpl) * lignes ||
                                bleu.size() < qint64(bpl) * lignes))
                return {};
            QImage image(w, lignes, QImage::Format_RGB32);
            for (int y = 0; y < lignes; ++y) {
                auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
                const auto ligne = [&](const QByteArray& b) {
                    return reinterpret_cast<const uchar*>(b.constData()) + qint64(y) * bpl;
                };
                for (int x = 0; x < w; ++x) {
                    int r, g, b;
                    if (troisPasses) {
                        // In a colour pass a set bit means full intensity, the reverse of the
                        // one-bit grey case above.
                        const auto canal = [&](const QByteArray& t) {
                            return p.depth == 1 ? ((ligne(t)[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                                                : Echantillon(ligne(t), x, p.depth);
                        };
                        r = canal(rouge), g = canal(vert), b = canal(bleu);
                    } else if (p.depth == 1) {
                        const uchar* src = ligne(donnees);
                        const auto bit = [&](int i) { return (src[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0; };
                        r = bit(3 * x), g = bit(3 * x + 1), b = bit(3 * x + 2);
                    } else {
                        const uchar* src = ligne(donnees);
                        r = Echantillon(src, 3 * x, p.depth), g = Echantillon(src, 3 * x + 1, p.depth),
                        b = Echantillon(src, 3 * x + 2, p.depth);
                    }
                    dst[x] = qRgb(r, g, b);
                }
            }
            return image;
        }
        // Frame types other than grey, RGB and the three single colours give a null image.
        return {};
    }
};

} // namespace

// Does not start SANE: that happens when a manager is created, so a SANE that cannot start shows
// as an exception there and not here.
std::shared_ptr<IWiaBibliotheque> BibliothequeSane() {
    return std::make_shared<BibliothequeSaneImpl>();
}
