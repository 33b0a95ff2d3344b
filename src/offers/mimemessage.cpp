#include "offers/mimemessage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace mime {

namespace {

// An encoded word of 39 bytes of UTF-8 (whole characters only) is 64 characters long: with a
// header's name before it ("Subject: ") a line stays inside 78.
constexpr qsizetype wordBytes = 39;
constexpr qsizetype base64Line = 76;

QString flattened(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
            ? QLatin1Char(' ')
            : c;
    return out.simplified();
}

bool plainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / base64Line * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += base64Line)
        out += encoded.mid(at, base64Line) + "\r\n";
    return out;
}

// "Name <address>", the name as encoded words when it is not plain ASCII of safe characters.
QByteArray mailbox(const QString &name, const QString &address)
{
    const QString shown = flattened(name);
    if (shown.isEmpty())
        return address.toLatin1();
    static const QRegularExpression atom(QStringLiteral("^[A-Za-z0-9 !#$%&'*+/=?^_`{|}~.-]*$"));
    const QByteArray phrase =
        atom.match(shown).hasMatch() && plainAscii(shown) ? shown.toLatin1() : encodedWords(shown);
    // The address on a line of its own after encoded words, which fill theirs.
    return phrase + (phrase.startsWith("=?") ? "\r\n <" : " <") + address.toLatin1() + '>';
}

QByteArray rfc2822Date(const QDateTime &when)
{
    // The English names and the offset, whatever the program's own language.
    const QLocale c = QLocale::c();
    const int offset = when.offsetFromUtc() / 60;
    const QByteArray zone = QStringLiteral("%1%2%3")
                                .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    return c.toString(when, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")).toLatin1() + zone;
}

// The file name as a parameter: as it is when plain ASCII, otherwise in RFC 2231's UTF-8 form,
// continued over as many lines as it needs.
QByteArray dispositionName(const QString &fileName)
{
    const QString name = flattened(fileName);
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9 ._()+,-]{1,60}$"));
    if (token.match(name).hasMatch())
        return "filename=\"" + name.toLatin1() + '"';
    const QByteArray encoded = name.toUtf8().toPercentEncoding();
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < encoded.size();) {
        qsizetype length = std::min<qsizetype>(50, encoded.size() - at);
        // A %XX escape stays whole.
        while (length > 0 && length < encoded.size() - at &&
               (encoded.at(at + length - 1) == '%' ||
                (length > 1 && encoded.at(at + length - 2) == '%')))
            --length;
        pieces << encoded.mid(at, length);
        at += length;
    }
    QByteArray out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += ";\r\n ";
        out += "filename*" + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "") + pieces[i];
    }
    return out;
}

QByteArray domainOf(const QString &address)
{
    return address.section(QLatin1Char('@'), 1).toLatin1();
}

} // namespace

QByteArray encodedWords(const QString &text)
{
    const QString clean = flattened(text);
    if (plainAscii(clean) && !clean.contains(QStringLiteral("=?")))
        return clean.toLatin1();
    QList<QByteArray> words;
    QByteArray word;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const qsizetype length = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray character = clean.mid(i, length).toUtf8();
        i += length - 1;
        if (word.size() + character.size() > wordBytes) {
            words << word;
            word.clear();
        }
        word += character;
    }
    if (!word.isEmpty())
        words << word;
    QByteArray out;
    for (const QByteArray &w : std::as_const(words)) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

bool validAddress(const QString &address)
{
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$"));
    return address.size() <= 254 && form.match(address).hasMatch();
}

QString problem(const Message &message)
{
    if (message.toAddress.trimmed().isEmpty())
        return QStringLiteral("Nincs megadva a címzett e-mail címe.");
    if (!validAddress(message.toAddress))
        return QStringLiteral("A címzett e-mail címe hibás: %1").arg(message.toAddress);
    if (message.fromAddress.trimmed().isEmpty())
        return QStringLiteral("Nincs megadva a feladó e-mail címe (Beállítások, E-mail).");
    if (!validAddress(message.fromAddress))
        return QStringLiteral("A feladó e-mail címe hibás: %1").arg(message.fromAddress);
    return {};
}

QByteArray compose(const Message &message, const QDateTime &when, const QByteArray &messageId)
{
    const QByteArray boundary =
        "=_pelmora_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out;
    out += "From: " + mailbox(message.fromName, message.fromAddress) + "\r\n";
    out += "To: " + mailbox(message.toName, message.toAddress) + "\r\n";
    out += "Subject: " + encodedWords(message.subject) + "\r\n";
    out += "Date: " + rfc2822Date(when) + "\r\n";
    out += "Message-ID: <" + messageId + '@' + domainOf(message.fromAddress) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    out += base64Lines(text.toUtf8());
    for (const Attachment &attachment : message.attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + attachment.contentType + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;\r\n " + dispositionName(attachment.fileName) +
            "\r\n\r\n";
        out += base64Lines(attachment.data);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace mime
