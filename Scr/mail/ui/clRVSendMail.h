#pragma once
#include "mail/core/MessageMime.h"

#include <QByteArray>
#include <QStringList>

class QTextDocument;

// The document of the compose window turned into a MIME message (ConstruireMessageMail): the
// header fields as given, an HTML body (flavour 1: Qt's HTML with its styles; 0: the same; any
// other: none) with a text/plain alternative whose lines hold at most 80 characters, the pictures
// of the document as related parts named "image1.png", "image2.jpg"… (JPEG, PNG and GIF kept as
// they are, any other picture converted to JPEG) that the HTML refers to by "cid:", and the
// attached files. In the plain-text state (texteBrut) only the text/plain body is built, the
// files still attached. The document itself is left as it is. Raises Mime::EMimeError when an
// attached file cannot be read.
QByteArray ConstruireMessageMail(const QTextDocument& document, const Mime::Entete& entete, int saveur,
                                 const QStringList& fichiers, bool texteBrut = false);

// A text with its lines broken at the last blank before `largeur` characters (in the middle of
// a word longer than that).
QString CouperLignes(const QString& texte, int largeur);
