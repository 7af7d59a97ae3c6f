#include "model/signature_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sig {

namespace {

const QString kDrawingKind = QStringLiteral("drawing");
const QString kTypedKind = QStringLiteral("typed");

// How far off the pad a point read from a file may lie: a drawing is made on the pad, and a point
// millions of units away would only make its picture too large to allocate. Further ones are moved in.
constexpr double kPadReach = 4.0;

QString colourText(quint32 argb)
{
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

std::optional<quint32> colourValue(const QString &text)
{
    if (text.size() != 9 || !text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

QJsonObject drawingObject(const Drawing &drawing)
{
    QJsonArray strokes;
    for (const InkStroke &stroke : drawing.strokes) {
        QJsonArray points;
        for (const InkPoint &p : stroke.points)
            points.append(QJsonArray{p.x, p.y, p.time, p.pressure});
        strokes.append(QJsonObject{{QStringLiteral("width"), stroke.width}, {QStringLiteral("points"), points}});
    }
    return {{QStringLiteral("ink"), colourText(drawing.ink)},
            {QStringLiteral("background"), colourText(drawing.background)},
            {QStringLiteral("strokes"), strokes}};
}

QJsonObject typedObject(const TypedSignature &typed)
{
    const Design &d = typed.design;
    return {{QStringLiteral("name"), typed.name},
            {QStringLiteral("face"), d.face},
            {QStringLiteral("faceFile"), d.faceFile},
            {QStringLiteral("points"), d.points ? QJsonValue(*d.points) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("spacing"), d.spacing},
            {QStringLiteral("slant"), d.slant},
            {QStringLiteral("weight"), d.weight},
            {QStringLiteral("ink"), colourText(d.ink)},
            {QStringLiteral("background"), colourText(d.background)}};
}

// Reads the values of one file, remembering the first fault; every read after a fault gives a
// harmless default, so the callers read on and look at the fault once at the end.
class FileReader
{
public:
    bool failed() const { return m_error != SignatureFileError::None; }
    SignatureFileResult failure() const { return {std::nullopt, m_error, m_detail, 0}; }

    void fail(SignatureFileError error, const QString &detail)
    {
        if (!failed()) {
            m_error = error;
            m_detail = detail;
        }
    }
    QJsonValue field(const QJsonObject &object, const QString &key, const QString &path)
    {
        const auto found = object.constFind(key);
        if (found == object.constEnd()) {
            fail(SignatureFileError::MissingField, path);
            return {};
        }
        return *found;
    }
    double number(const QJsonValue &value, const QString &path)
    {
        if (!value.isDouble())
            fail(SignatureFileError::WrongType, path);
        return value.toDouble();
    }
    QString text(const QJsonValue &value, const QString &path)
    {
        if (!value.isString())
            fail(SignatureFileError::WrongType, path);
        const QString out = value.toString();
        if (out.size() > kMaxSignatureText)
            fail(SignatureFileError::TooLarge, path);
        return out;
    }
    quint32 colour(const QJsonValue &value, const QString &path)
    {
        const std::optional<quint32> out = colourValue(text(value, path));
        if (!out)
            fail(SignatureFileError::WrongType, path);
        return out.value_or(0xFF000000u);
    }
    QJsonObject object(const QJsonValue &value, const QString &path)
    {
        if (!value.isObject())
            fail(SignatureFileError::WrongType, path);
        return value.toObject();
    }
    QJsonArray array(const QJsonValue &value, const QString &path)
    {
        if (!value.isArray())
            fail(SignatureFileError::WrongType, path);
        return value.toArray();
    }

    Drawing drawing(const QJsonObject &from);
    TypedSignature typed(const QJsonObject &from);

private:
    InkStroke stroke(const QJsonObject &from, const QString &path);
    InkPoint point(const QJsonValue &value, const QString &path);

    SignatureFileError m_error = SignatureFileError::None;
    QString m_detail;
    qsizetype m_points = 0;
};

InkPoint FileReader::point(const QJsonValue &value, const QString &path)
{
    const QJsonArray numbers = array(value, path);
    if (!failed() && numbers.size() != 4)
        fail(SignatureFileError::WrongType, path);
    if (failed())
        return {};
    InkPoint p{number(numbers[0], path), number(numbers[1], path), number(numbers[2], path),
               number(numbers[3], path)};
    if (std::isfinite(p.x))
        p.x = std::clamp(p.x, -kPadReach * kPadWidth, (kPadReach + 1) * kPadWidth);
    if (std::isfinite(p.y))
        p.y = std::clamp(p.y, -kPadReach * kPadHeight, (kPadReach + 1) * kPadHeight);
    return p;
}

InkStroke FileReader::stroke(const QJsonObject &from, const QString &path)
{
    InkStroke out;
    out.width = number(field(from, QStringLiteral("width"), path + QStringLiteral(".width")), path + QStringLiteral(".width"));
    const QString pointsPath = path + QStringLiteral(".points");
    const QJsonArray points = array(field(from, QStringLiteral("points"), pointsPath), pointsPath);
    m_points += points.size();
    if (m_points > kMaxSignaturePoints)
        fail(SignatureFileError::TooLarge, pointsPath);
    if (failed())
        return out;
    out.points.reserve(std::size_t(points.size()));
    for (qsizetype i = 0; i < points.size() && !failed(); ++i)
        out.points.push_back(point(points[i], pointsPath + QStringLiteral("[%1]").arg(i)));
    return out;
}

Drawing FileReader::drawing(const QJsonObject &from)
{
    const QString base = QStringLiteral("drawing.");
    Drawing out;
    out.ink = colour(field(from, QStringLiteral("ink"), base + QStringLiteral("ink")), base + QStringLiteral("ink"));
    out.background = colour(field(from, QStringLiteral("background"), base + QStringLiteral("background")),
                            base + QStringLiteral("background"));
    const QString strokesPath = base + QStringLiteral("strokes");
    const QJsonArray strokes = array(field(from, QStringLiteral("strokes"), strokesPath), strokesPath);
    if (strokes.size() > kMaxSignatureStrokes)
        fail(SignatureFileError::TooLarge, strokesPath);
    for (qsizetype i = 0; i < strokes.size() && !failed(); ++i) {
        const QString path = strokesPath + QStringLiteral("[%1]").arg(i);
        out.strokes.push_back(stroke(object(strokes[i], path), path));
    }
    return clampedDrawing(out);
}

TypedSignature FileReader::typed(const QJsonObject &from)
{
    const auto key = [&](const char *name) {
        const QString k = QString::fromLatin1(name);
        // A QString, not the builder `+` makes: the builder would refer to `k` after it is gone.
        const QString path = QStringLiteral("typed.") + k;
        return std::pair<QJsonValue, QString>{field(from, k, path), path};
    };
    const auto textOf = [&](const char *name) { auto [v, p] = key(name); return text(v, p); };
    const auto numberOf = [&](const char *name) { auto [v, p] = key(name); return number(v, p); };
    const auto colourOf = [&](const char *name) { auto [v, p] = key(name); return colour(v, p); };
    TypedSignature out;
    out.name = textOf("name");
    out.design.face = textOf("face");
    out.design.faceFile = textOf("faceFile");
    if (auto [v, p] = key("points"); !v.isNull())
        out.design.points = number(v, p); // null: 适合宽度
    out.design.spacing = numberOf("spacing");
    out.design.slant = numberOf("slant");
    out.design.weight = numberOf("weight");
    out.design.ink = colourOf("ink");
    out.design.background = colourOf("background");
    out.design = clampedDesign(out.design);
    return out;
}

// A file cut short: JSON that opens as a file does and fails only in its last, unfinished token (a
// number, a word, a string or an escape cut in the middle; Qt may place the fault at the token's start).
// Anything else that fails is no JSON, or damaged.
SignatureFileError parseFailure(const QByteArray &bytes, const QJsonParseError &error)
{
    const QByteArray text = bytes.trimmed();
    if (error.error == QJsonParseError::GarbageAtEnd || !(text.startsWith('{') || text.startsWith('[')))
        return SignatureFileError::NotJson;
    const auto tokenByte = [](char c) {
        return uchar(c) >= 0x80 || std::isalnum(uchar(c)) || QByteArrayView("+-.\\\"").contains(c);
    };
    const qsizetype from = std::min<qsizetype>(error.offset, text.size());
    const bool lastToken = std::all_of(text.begin() + from, text.end(), tokenByte);
    return lastToken ? SignatureFileError::Truncated : SignatureFileError::NotJson;
}

SignatureFileResult decodeDocument(const QJsonObject &root)
{
    FileReader reader;
    SavedSignature out;
    out.title = reader.text(reader.field(root, QStringLiteral("title"), QStringLiteral("title")), QStringLiteral("title"));
    const QString saved = reader.text(reader.field(root, QStringLiteral("saved"), QStringLiteral("saved")), QStringLiteral("saved"));
    out.saved = QDateTime::fromString(saved, Qt::ISODateWithMs).toUTC();
    if (!reader.failed() && !out.saved.isValid())
        reader.fail(SignatureFileError::WrongType, QStringLiteral("saved"));
    const QString kind = reader.text(reader.field(root, QStringLiteral("kind"), QStringLiteral("kind")), QStringLiteral("kind"));
    if (reader.failed())
        return reader.failure();
    if (kind == kDrawingKind)
        out.art = reader.drawing(reader.object(reader.field(root, kDrawingKind, kDrawingKind), kDrawingKind));
    else if (kind == kTypedKind)
        out.art = reader.typed(reader.object(reader.field(root, kTypedKind, kTypedKind), kTypedKind));
    else
        reader.fail(SignatureFileError::WrongType, QStringLiteral("kind"));
    if (reader.failed())
        return reader.failure();
    return {std::move(out), SignatureFileError::None, {}, 0};
}

} // namespace

QByteArray encodeSignatureFile(const SavedSignature &signature)
{
    QJsonObject root{{QStringLiteral("format"), QString::fromLatin1(kSignatureFileFormat)},
                     {QStringLiteral("version"), kSignatureFileVersion},
                     {QStringLiteral("title"), signature.title},
                     {QStringLiteral("saved"), signature.saved.toUTC().toString(Qt::ISODateWithMs)}};
    if (const auto *typed = std::get_if<TypedSignature>(&signature.art)) {
        root.insert(QStringLiteral("kind"), kTypedKind);
        root.insert(kTypedKind, typedObject({typed->name, clampedDesign(typed->design)}));
    } else {
        root.insert(QStringLiteral("kind"), kDrawingKind);
        root.insert(kDrawingKind, drawingObject(clampedDrawing(std::get<Drawing>(signature.art))));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

SignatureFileResult decodeSignatureFile(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {std::nullopt, SignatureFileError::Empty, {}, 0};
    if (bytes.size() > kMaxSignatureFileBytes)
        return {std::nullopt, SignatureFileError::TooLarge, {}, 0};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, parseFailure(bytes, error), {}, 0};
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != QLatin1String(kSignatureFileFormat))
        return {std::nullopt, SignatureFileError::NotOurs, {}, 0};
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return {std::nullopt, SignatureFileError::WrongType, QStringLiteral("version"), 0};
    if (version.toDouble() > kSignatureFileVersion)
        return {std::nullopt, SignatureFileError::LaterVersion, {}, int(std::min(version.toDouble(), 1e9))};
    return decodeDocument(root);
}

} // namespace sig
