/*
 * Recognises a full disk or an exhausted quota, from an error's text or from its system number,
 * and words the one message shown to the user for it.
 */
#include "platform/os/EspaceDisque.h"

#include <QDir>

#include <cerrno>

// The fragments are searched anywhere in the text, so a path or a prefix around them does no harm.
bool DisquePlein(const QString& texte) {
    return texte.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive) ||
           texte.contains(QLatin1String("Disk quota exceeded"), Qt::CaseInsensitive) ||
           texte.contains(QLatin1String("ENOSPC")) ||
           texte.contains(QLatin1String("disk full"), Qt::CaseInsensitive) ||
           texte.contains(QLatin1String("free disk space exhausted"), Qt::CaseInsensitive);
}

bool DisquePlein(int erreurSysteme) {
    return erreurSysteme == ENOSPC
#ifdef EDQUOT
           || erreurSysteme == EDQUOT
#endif
        ;
}

QString MessageDisquePlein(const QString& fichier) {
    return QStringLiteral(
               "L'espace disque est insuffisant pour écrire le fichier « %1 » : libérez de la place "
               "sur le disque, puis recommencez.")
        .arg(QDir::toNativeSeparators(fichier));
}
