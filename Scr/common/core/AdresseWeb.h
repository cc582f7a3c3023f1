#pragma once
#include "common/core/ServicesSysteme.h" // AdresseAutorisee

#include <QString>
#include <QUrl>

// The target of an address typed in a rich text: a full http, https or mailto address as it is,
// "www." taken as http, an e-mail address as mailto; an invalid URL for anything else. Whether it
// may be opened is AdresseAutorisee's to say.
QUrl CibleAdresse(const QString& mot);
