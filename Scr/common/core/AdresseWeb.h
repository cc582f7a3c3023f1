#pragma once
#include <QString>
#include <QUrl>

// The outside addresses the program opens (the maker's pages, the links of rich texts).

// Only web pages and mail addresses are opened: http, https (with a host) and mailto. Anything
// else (a file, a program, another scheme) is refused.
bool AdresseAutorisee(const QUrl& url);

// The target of an address typed in a text: a full http, https or mailto address as it is,
// "www." taken as http, an e-mail address as mailto; an invalid URL for anything else.
QUrl CibleAdresse(const QString& mot);
