#include "store/FieldCipher.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "store/BlowfishTables.h"
#include "store/KeyFile.h"

namespace {

int hexValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

FieldCipher::FieldCipher(QByteArray key) {
    for (int i = 0; i < 18; ++i)
        m_p[i] = blowfish_init::P[i];
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 256; ++i)
            m_s[b][i] = blowfish_init::S[b][i];
    if (key.isEmpty())
        key = QByteArray(1, '\0');
    if (key.size() > 56)
        key.truncate(56);
    int k = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t d = 0;
        for (int j = 0; j < 4; ++j) {
            d = (d << 8) | uint8_t(key[k]);
            k = (k + 1) % key.size();
        }
        m_p[i] ^= d;
    }
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptBlock(l, r);
        m_p[i] = l;
        m_p[i + 1] = r;
    }
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 256; i += 2) {
            encryptBlock(l, r);
            m_s[b][i] = l;
            m_s[b][i + 1] = r;
        }
}

uint32_t FieldCipher::f(uint32_t x) const {
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xff]) ^ m_s[2][(x >> 8) & 0xff]) + m_s[3][x & 0xff];
}

void FieldCipher::encryptBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= m_p[i];
        r ^= f(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[16];
    l ^= m_p[17];
    left = l;
    right = r;
}

void FieldCipher::decryptBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (int i = 17; i > 1; --i) {
        l ^= m_p[i];
        r ^= f(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    left = l;
    right = r;
}

static inline uint32_t load32(const char* p) {
    return (uint32_t(uint8_t(p[0])) << 24) | (uint32_t(uint8_t(p[1])) << 16) |
           (uint32_t(uint8_t(p[2])) << 8) | uint32_t(uint8_t(p[3]));
}

static inline void store32(char* p, uint32_t v) {
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

QByteArray FieldCipher::encryptBytes(const QByteArray& data) const {
    QByteArray out = data;
    const int padded = data.isEmpty() ? 8 : (data.size() + 7) / 8 * 8;
    out.append(QByteArray(padded - data.size(), '\0'));
    for (int i = 0; i < out.size(); i += 8) {
        uint32_t l = load32(out.constData() + i), r = load32(out.constData() + i + 4);
        encryptBlock(l, r);
        store32(out.data() + i, l);
        store32(out.data() + i + 4, r);
    }
    return out;
}

QByteArray FieldCipher::decryptBytes(const QByteArray& data) const {
    if (data.size() % 8 != 0)
        return {};
    QByteArray out = data;
    for (int i = 0; i < out.size(); i += 8) {
        uint32_t l = load32(out.constData() + i), r = load32(out.constData() + i + 4);
        decryptBlock(l, r);
        store32(out.data() + i, l);
        store32(out.data() + i + 4, r);
    }
    return out;
}

QByteArray FieldCipher::toCodePage(const QString& text, CodePage cp, bool* ok) {
    // The converter substitutes what it cannot map; a round trip tells.
    // Opening a converter costs more than converting a word: one per thread and code page.
    thread_local QStringEncoder encoders[2] = {
        QStringEncoder("windows-1252", QStringConverter::Flag::Stateless),
        QStringEncoder("GBK", QStringConverter::Flag::Stateless)};
    QStringEncoder& enc = encoders[cp == CodePage::Win1252 ? 0 : 1];
    enc.resetState();
    bool good = enc.isValid() && !text.contains(QChar(0));
    QByteArray bytes;
    if (good) {
        bytes = enc.encode(text);
        good = fromCodePage(bytes, cp) == text;
    }
    if (ok)
        *ok = good;
    return good ? bytes : QByteArray();
}

QString FieldCipher::fromCodePage(const QByteArray& bytes, CodePage cp) {
    thread_local QStringDecoder decoders[2] = {
        QStringDecoder("windows-1252", QStringConverter::Flag::Stateless),
        QStringDecoder("GBK", QStringConverter::Flag::Stateless)};
    QStringDecoder& dec = decoders[cp == CodePage::Win1252 ? 0 : 1];
    dec.resetState();
    if (!dec.isValid())
        return {};
    return dec.decode(bytes);
}

QString FieldCipher::encipher(const QString& text, CodePage cp, bool* ok) const {
    bool good = false;
    const QByteArray bytes = toCodePage(text, cp, &good);
    if (ok)
        *ok = good;
    if (!good)
        return {};
    return QString::fromLatin1(encryptBytes(bytes).toHex().toUpper());
}

QString FieldCipher::decipher(const QString& hex, CodePage cp) const {
    if (hex.isEmpty() || hex.size() % 16 != 0)
        return {};
    QByteArray raw(hex.size() / 2, '\0');
    for (int i = 0; i < raw.size(); ++i) {
        const int hi = hexValue(hex[2 * i]), lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        raw[i] = char((hi << 4) | lo);
    }
    QByteArray plain = decryptBytes(raw);
    const int zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    return fromCodePage(plain, cp);
}

CipherSet::CipherSet(const StoreKeys& keys) : m_word(keys.wordKey), m_sentence(keys.sentenceKey) {}

QString CipherSet::encDanCi(const QString& t, bool* ok) const {
    return m_word.encipher(t, CodePage::Win1252, ok);
}
QString CipherSet::encCiYi(const QString& t, bool* ok) const {
    return m_word.encipher(t, CodePage::Gbk, ok);
}
QString CipherSet::encJuZi(const QString& t, bool* ok) const {
    return m_sentence.encipher(t, CodePage::Win1252, ok);
}
QString CipherSet::encJuYi(const QString& t, bool* ok) const {
    return m_sentence.encipher(t, CodePage::Gbk, ok);
}
QString CipherSet::decDanCi(const QString& h) const {
    return m_word.decipher(h, CodePage::Win1252);
}
QString CipherSet::decCiYi(const QString& h) const {
    return m_word.decipher(h, CodePage::Gbk);
}
QString CipherSet::decJuZi(const QString& h) const {
    return m_sentence.decipher(h, CodePage::Win1252);
}
QString CipherSet::decJuYi(const QString& h) const {
    return m_sentence.decipher(h, CodePage::Gbk);
}
