"""Reads a message file with Python's own email package and prints what the mail tests check, as
JSON: its header fields (decoded), the tree of its content types, and each leaf part with its
file name, content identifier, size and SHA-256 of the decoded data; the HTML body's text too."""
import email
import email.policy
import hashlib
import json
import sys


def arbre(partie):
    if partie.is_multipart():
        return {"type": partie.get_content_type(),
                "parties": [arbre(p) for p in partie.iter_parts()]}
    return {"type": partie.get_content_type()}


def main():
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    feuilles = []
    html = None
    texte = None
    for p in message.walk():
        if p.is_multipart():
            continue
        donnees = p.get_payload(decode=True) or b""
        if p.get_content_type() == "text/html" and html is None:
            html = p.get_content()
        elif p.get_content_type() == "text/plain" and texte is None:
            texte = p.get_content()
        feuilles.append({
            "type": p.get_content_type(),
            "nom": p.get_filename(),
            "cid": (p.get("Content-ID") or "").strip("<>"),
            "charset": p.get_content_charset(),
            "taille": len(donnees),
            "sha256": hashlib.sha256(donnees).hexdigest(),
        })
    print(json.dumps({
        "sujet": str(message.get("Subject", "")),
        "de": str(message.get("From", "")),
        "a": str(message.get("To", "")),
        "cc": str(message.get("Cc", "")),
        "bcc": message.get("Bcc") is not None,
        "reply_to": str(message.get("Reply-To", "")),
        "accuse_lecture": str(message.get("Disposition-Notification-To", "")),
        "date": str(message.get("Date", "")),
        "message_id": str(message.get("Message-ID", "")),
        "arbre": arbre(message),
        "feuilles": feuilles,
        "html": html,
        "texte": texte,
    }))


if __name__ == "__main__":
    main()
