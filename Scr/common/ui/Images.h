#pragma once
#include <QImage>
#include <QString>

class QWidget;

// Pictures of the program (the company logo, the main window's background) are JPEG files worked
// as 24-bit bitmaps.

// Loads dossier/nom as a JPEG into the bitmap (24 bits per pixel). An empty name gives false
// silently; a file that cannot be read as a JPEG shows "La taille de votre image est trop
// importante…" and gives false.
bool ChargerJpeg(QImage& bitmap, const QString& dossier, const QString& nom);

// Writes the bitmap as a JPEG of the given quality to dossier/nom, creating the folder when
// missing. Gives true; a failure to write raises std::runtime_error.
bool EnregistrerJpeg(const QImage& bitmap, const QString& dossier, const QString& nom, int qualite);

// Fills the target (already sized) by bilinear resampling of the source in 16.16 fixed point.
// Both end up 24 bits per pixel; same sizes copy the source.
void ReechantillonnerBitmap(QImage& source, QImage& cible);

// Rewrites the JPEG file scaled to the maximum width when it is wider (the height follows the
// proportions; the maximum height is not applied). False when the file could not be loaded or
// rewritten, the message already shown; a failed rewrite leaves the original file in place.
bool RedimensionnerLogo(const QString& fichier, int largeurMax, int hauteurMax);

// The company logo, "logo.jpg" in the work folder.
QString FichierLogoEntreprise();
// Puts a chosen picture in the place of the company logo and scales it to the width
// (RedimensionnerLogo); when it cannot be read or scaled, the former logo comes back. False then,
// the message already shown.
bool InstallerLogoEntreprise(const QString& source, int largeurMax, int hauteurMax);

// A picture kept inside a rich text (a note, a designation), so that the text needs no file: its
// name in the text, "data:image/png;base64,…".
QString NomImageIntegree(const QImage& image);
// The picture file to insert into a rich text: the one the tests give (AppContext.pictureChoice),
// else the one picked in the dialog "Sélection l'image à insérer"; empty when cancelled.
QString ChoisirImageAInserer(QWidget* parent);
