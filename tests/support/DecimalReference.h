#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>

// Exact decimal rounding worked out on decimal strings alone, apart from the program's own code:
// a double is read as its shortest form (the digits of Qt's own 'g' formatting, not the
// program's), and rounded by school arithmetic, halves away from zero.
namespace DecimalReference {

struct Parts
{
    bool negative = false;
    QString whole;    // without leading zeros, "" for none
    QString fraction; // as given
};

inline Parts split(QString text)
{
    Parts parts;
    if (text.startsWith(QLatin1Char('-'))) {
        parts.negative = true;
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    parts.whole = point < 0 ? text : text.left(point);
    parts.fraction = point < 0 ? QString() : text.mid(point + 1);
    while (parts.whole.startsWith(QLatin1Char('0')))
        parts.whole.remove(0, 1);
    return parts;
}

// A plain decimal (no exponent) from a sign, digits and the number of decimals among them.
inline QString plain(bool negative, QString digits, int decimals)
{
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString text = decimals > 0 ? digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals) : digits;
    while (text.size() > 1 && text.startsWith(QLatin1Char('0')) && text.at(1) != QLatin1Char('.'))
        text.remove(0, 1);
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    return negative && !zero ? QLatin1Char('-') + text : text;
}

// The plain decimal of a double's shortest form: "0.0000000001", "4545.454545454545",
// "100000000000000000000".
inline QString shortest(double value)
{
    const QString g = QString::number(value, 'g', QLocale::FloatingPointShortest);
    const qsizetype e = g.indexOf(QLatin1Char('e'));
    const int exponent = e < 0 ? 0 : g.mid(e + 1).toInt();
    const Parts parts = split(e < 0 ? g : g.left(e));
    QString digits = parts.whole + parts.fraction;
    int decimals = int(parts.fraction.size()) - exponent;
    while (decimals < 0) {
        digits.append(QLatin1Char('0'));
        ++decimals;
    }
    return plain(parts.negative, digits, decimals);
}

// A plain decimal rounded to decimals places, halves away from zero, with exactly that many.
inline QString rounded(const QString& decimal, int decimals)
{
    const Parts parts = split(decimal);
    QString fraction = parts.fraction;
    while (fraction.size() <= decimals)
        fraction.append(QLatin1Char('0'));
    QString kept = parts.whole + fraction.left(decimals);
    if (fraction.at(decimals) >= QLatin1Char('5')) {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == QLatin1Char('9'))
            kept[i--] = QLatin1Char('0');
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
        else
            kept[i] = QChar(kept.at(i).unicode() + 1);
    }
    return plain(parts.negative, kept.isEmpty() ? QStringLiteral("0") : kept, decimals);
}

// rounded to at most `most` decimals, the zeros beyond `least` dropped, as figures carry them.
inline QString carried(const QString& decimal, int least, int most)
{
    QString text = rounded(decimal, most);
    int decimals = most;
    while (decimals > least && text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
        --decimals;
    }
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The exact product of two plain decimals, plain.
inline QString product(const QString& a, const QString& b)
{
    const Parts x = split(a);
    const Parts y = split(b);
    const QString p = x.whole + x.fraction;
    const QString q = y.whole + y.fraction;
    QList<int> sum(p.size() + q.size(), 0);
    for (qsizetype i = 0; i < p.size(); ++i)
        for (qsizetype j = 0; j < q.size(); ++j)
            sum[i + j + 1] += p.at(i).digitValue() * q.at(j).digitValue();
    for (qsizetype k = sum.size() - 1; k > 0; --k) {
        sum[k - 1] += sum.at(k) / 10;
        sum[k] %= 10;
    }
    QString digits;
    for (int d : sum)
        digits.append(QChar(u'0' + d));
    return plain(x.negative != y.negative, digits, int(x.fraction.size() + y.fraction.size()));
}

// A plain decimal as the Hungarian paper and screens show it: decimal comma, the digits before it
// grouped by three with a no-break space.
inline QString shown(const QString& decimal)
{
    const Parts parts = split(decimal);
    QString whole = parts.whole.isEmpty() ? QStringLiteral("0") : parts.whole;
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QChar(0x00A0));
    QString text = parts.fraction.isEmpty() ? whole : whole + QLatin1Char(',') + parts.fraction;
    return parts.negative ? QLatin1Char('-') + text : text;
}

} // namespace DecimalReference
