#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

struct StoreKeys;

// Code page of an enciphered column: Windows-1252 for German, GBK (936) for Chinese.
enum class CodePage { Win1252, Gbk };

// Blowfish (64-bit blocks) over text columns: text -> code-page bytes -> 8-byte
// blocks, the last padded with zero bytes (empty text = one zero block) ->
// ECB -> upper-case hex. Deciphering cuts at the first zero byte.
class FieldCipher {
public:
    // key: 4..56 bytes (a shorter or longer key is cycled/cut as Blowfish does).
    explicit FieldCipher(QByteArray key);

    // Empty result and *ok=false when the text holds a character the code page
    // cannot hold, or a NUL (it would cut the text): the text is refused, never
    // stored altered.
    QString encipher(const QString& text, CodePage cp, bool* ok = nullptr) const;
    // Not hex, or not a whole number of blocks: the empty text.
    QString decipher(const QString& hex, CodePage cp) const;

    // Raw block operations (8 bytes, big-endian halves), for checks against the published vectors.
    void encryptBlock(uint32_t& left, uint32_t& right) const;
    void decryptBlock(uint32_t& left, uint32_t& right) const;
    QByteArray encryptBytes(const QByteArray& data) const; // zero-padded to whole blocks
    QByteArray decryptBytes(const QByteArray& data) const; // size must be a multiple of 8

    // Code-page conversion used by the columns; *ok=false when unrepresentable.
    static QByteArray toCodePage(const QString& text, CodePage cp, bool* ok);
    static QString fromCodePage(const QByteArray& bytes, CodePage cp);

private:
    uint32_t f(uint32_t x) const;
    std::array<uint32_t, 18> m_p{};
    std::array<std::array<uint32_t, 256>, 4> m_s{};
};

// The four column routines: one key for the word columns, one for the sentence columns.
class CipherSet {
public:
    explicit CipherSet(const StoreKeys& keys);

    QString encDanCi(const QString& text, bool* ok = nullptr) const;
    QString encCiYi(const QString& text, bool* ok = nullptr) const;
    QString encJuZi(const QString& text, bool* ok = nullptr) const;
    QString encJuYi(const QString& text, bool* ok = nullptr) const;
    QString decDanCi(const QString& hex) const;
    QString decCiYi(const QString& hex) const;
    QString decJuZi(const QString& hex) const;
    QString decJuYi(const QString& hex) const;

    const FieldCipher& wordCipher() const { return m_word; }
    const FieldCipher& sentenceCipher() const { return m_sentence; }

private:
    FieldCipher m_word;
    FieldCipher m_sentence;
};
