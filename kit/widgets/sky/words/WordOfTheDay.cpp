/*
 * Picks a word for each calendar day from a fixed list and finds its meaning. The day's distance
 * from a reference day, multiplied by a stride, gives the list index that word and words share.
 * Meanings come by two separate paths: meaning reads a WordNet gloss, while parse takes apart the
 * text of a dictionary entry by its bars, parts of speech and separators. Both end in
 * finishedDefinition, so their definitions have the same form.
 */
#include "kit/widgets/sky/words/WordOfTheDay.h"

#include "kit/widgets/sky/CalendarDays.h"
#include "kit/widgets/sky/words/WordNetDictionary.h"

#include <QStringList>

#include <unicode/calendar.h>

#include <array>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Alphabetical but for lighthouse and moonbeam after pilgrim, hammock before hamlet and
// rambunctious before ramble: the order is what picks a day's word, so it stays as it is.
constexpr QLatin1StringView wordList[] = {
    "acorn"_L1, "alcove"_L1, "almanac"_L1, "amble"_L1, "anchor"_L1, "aplomb"_L1, "archipelago"_L1, "ardent"_L1,
    "artisan"_L1, "atlas"_L1, "aurora"_L1, "avalanche"_L1, "azure"_L1, "ballad"_L1, "balmy"_L1, "bamboo"_L1,
    "banquet"_L1, "banter"_L1, "bask"_L1, "beacon"_L1, "bellwether"_L1, "bevy"_L1, "billow"_L1, "blithe"_L1,
    "bloom"_L1, "blossom"_L1, "bluster"_L1, "boisterous"_L1, "bonfire"_L1, "boulevard"_L1, "bounty"_L1,
    "bramble"_L1, "breeze"_L1, "brevity"_L1, "brisk"_L1, "bristle"_L1, "brook"_L1, "bucolic"_L1, "buoyant"_L1,
    "burnish"_L1, "cadence"_L1, "cairn"_L1, "candid"_L1, "canopy"_L1, "capricious"_L1, "caravan"_L1,
    "carousel"_L1, "cascade"_L1, "catalyst"_L1, "cherish"_L1, "chime"_L1, "chortle"_L1, "chorus"_L1,
    "cinder"_L1, "citadel"_L1, "clamber"_L1, "clarity"_L1, "clover"_L1, "cobble"_L1, "cocoon"_L1, "comet"_L1,
    "compass"_L1, "conjure"_L1, "constellation"_L1, "copious"_L1, "cordial"_L1, "cosmos"_L1, "cove"_L1,
    "cranny"_L1, "crescent"_L1, "crest"_L1, "crisp"_L1, "crocus"_L1, "cumulus"_L1, "curio"_L1, "dapple"_L1,
    "dawdle"_L1, "daydream"_L1, "debonair"_L1, "deft"_L1, "delight"_L1, "delta"_L1, "dewdrop"_L1,
    "diligent"_L1, "doodle"_L1, "dormant"_L1, "drizzle"_L1, "dune"_L1, "dwindle"_L1, "ebb"_L1, "eclectic"_L1,
    "eddy"_L1, "effervescent"_L1, "effortless"_L1, "elated"_L1, "elixir"_L1, "eloquent"_L1, "embark"_L1,
    "ember"_L1, "emblem"_L1, "emerald"_L1, "enchant"_L1, "encore"_L1, "endure"_L1, "epiphany"_L1, "equinox"_L1,
    "errand"_L1, "estuary"_L1, "ethereal"_L1, "euphoria"_L1, "evergreen"_L1, "exquisite"_L1, "exuberant"_L1,
    "fable"_L1, "facet"_L1, "falter"_L1, "fathom"_L1, "fern"_L1, "fervent"_L1, "festoon"_L1, "fickle"_L1,
    "finesse"_L1, "fjord"_L1, "flicker"_L1, "flotilla"_L1, "flourish"_L1, "fluent"_L1, "flurry"_L1,
    "foliage"_L1, "forage"_L1, "fortitude"_L1, "fragrant"_L1, "fresco"_L1, "frolic"_L1, "galaxy"_L1,
    "gallant"_L1, "gambol"_L1, "garland"_L1, "gazebo"_L1, "gentle"_L1, "geyser"_L1, "glacier"_L1, "glade"_L1,
    "gleam"_L1, "glimmer"_L1, "glisten"_L1, "gondola"_L1, "gossamer"_L1, "gracious"_L1, "granite"_L1,
    "gregarious"_L1, "grove"_L1, "gusto"_L1, "haiku"_L1, "halcyon"_L1, "hammock"_L1, "hamlet"_L1,
    "harbinger"_L1, "harmony"_L1, "haven"_L1, "hearth"_L1, "heather"_L1, "hinterland"_L1, "horizon"_L1,
    "hubbub"_L1, "hullabaloo"_L1, "humble"_L1, "hummingbird"_L1, "icicle"_L1, "idyll"_L1, "illuminate"_L1,
    "impromptu"_L1, "incandescent"_L1, "ineffable"_L1, "inkling"_L1, "inlet"_L1, "intrepid"_L1,
    "iridescent"_L1, "ivy"_L1, "jasmine"_L1, "jaunt"_L1, "jigsaw"_L1, "jovial"_L1, "jubilant"_L1, "jubilee"_L1,
    "juniper"_L1, "kaleidoscope"_L1, "keepsake"_L1, "kestrel"_L1, "kindle"_L1, "kinship"_L1, "knack"_L1,
    "labyrinth"_L1, "lagoon"_L1, "languid"_L1, "lantern"_L1, "lark"_L1, "lattice"_L1, "lavish"_L1, "legacy"_L1,
    "leisure"_L1, "lilac"_L1, "lilt"_L1, "limerick"_L1, "linger"_L1, "lithe"_L1, "locket"_L1, "lodestar"_L1,
    "loft"_L1, "lucid"_L1, "lullaby"_L1, "luminous"_L1, "lush"_L1, "magnanimous"_L1, "majestic"_L1,
    "mariner"_L1, "marmalade"_L1, "marvel"_L1, "marzipan"_L1, "meadow"_L1, "meander"_L1, "mellow"_L1,
    "melody"_L1, "memento"_L1, "mercurial"_L1, "minstrel"_L1, "mirage"_L1, "mirth"_L1, "monsoon"_L1,
    "mosaic"_L1, "moss"_L1, "murmur"_L1, "muse"_L1, "myriad"_L1, "nebula"_L1, "nectar"_L1, "nestle"_L1,
    "nightingale"_L1, "nimble"_L1, "noble"_L1, "nocturne"_L1, "nomad"_L1, "nook"_L1, "nostalgia"_L1,
    "nuance"_L1, "oasis"_L1, "obsidian"_L1, "odyssey"_L1, "opal"_L1, "opulent"_L1, "orbit"_L1, "orchard"_L1,
    "origami"_L1, "ovation"_L1, "paddle"_L1, "pageant"_L1, "palette"_L1, "panorama"_L1, "parade"_L1,
    "paragon"_L1, "pastel"_L1, "patience"_L1, "pavilion"_L1, "pebble"_L1, "pensive"_L1, "perennial"_L1,
    "periwinkle"_L1, "persevere"_L1, "petal"_L1, "pilgrim"_L1, "lighthouse"_L1, "moonbeam"_L1, "pinnacle"_L1,
    "placid"_L1, "plateau"_L1, "plucky"_L1, "plume"_L1, "poise"_L1, "prism"_L1, "pristine"_L1, "prodigy"_L1,
    "puddle"_L1, "pumpkin"_L1, "quaint"_L1, "quartz"_L1, "quest"_L1, "quill"_L1, "quiver"_L1, "radiant"_L1,
    "rambunctious"_L1, "ramble"_L1, "rapport"_L1, "raven"_L1, "reverie"_L1, "rhapsody"_L1, "riddle"_L1,
    "ripple"_L1, "rivulet"_L1, "robust"_L1, "rustic"_L1, "saffron"_L1, "saga"_L1, "sanctuary"_L1, "saunter"_L1,
    "scintillate"_L1, "sequoia"_L1, "serendipity"_L1, "serene"_L1, "shimmer"_L1, "silhouette"_L1, "sojourn"_L1,
    "solace"_L1, "solstice"_L1, "sonata"_L1, "sonnet"_L1, "sparkle"_L1, "spindle"_L1, "splendid"_L1,
    "sprightly"_L1, "sprout"_L1, "spruce"_L1, "spry"_L1, "squall"_L1, "stardust"_L1, "steadfast"_L1,
    "stellar"_L1, "stroll"_L1, "sublime"_L1, "summit"_L1, "sunbeam"_L1, "sundial"_L1, "surge"_L1,
    "sycamore"_L1, "symphony"_L1, "tadpole"_L1, "talisman"_L1, "tandem"_L1, "tapestry"_L1, "tempest"_L1,
    "tenacity"_L1, "tender"_L1, "thicket"_L1, "thistle"_L1, "thrive"_L1, "thunder"_L1, "tide"_L1, "timber"_L1,
    "tinker"_L1, "topaz"_L1, "torrent"_L1, "tranquil"_L1, "treasure"_L1, "trellis"_L1, "trinket"_L1,
    "tulip"_L1, "tundra"_L1, "twilight"_L1, "umbra"_L1, "unfurl"_L1, "upland"_L1, "uplift"_L1, "utopia"_L1,
    "valiant"_L1, "valley"_L1, "vellum"_L1, "velvet"_L1, "verdant"_L1, "verve"_L1, "vestige"_L1, "vibrant"_L1,
    "vigil"_L1, "vintage"_L1, "virtuoso"_L1, "vista"_L1, "vivid"_L1, "voyage"_L1, "waft"_L1, "wander"_L1,
    "wanderlust"_L1, "warble"_L1, "waterfall"_L1, "whimsy"_L1, "whirlwind"_L1, "whisper"_L1, "wholesome"_L1,
    "wildflower"_L1, "willow"_L1, "windmill"_L1, "winsome"_L1, "wistful"_L1, "wonder"_L1, "woodland"_L1,
    "wren"_L1, "yarn"_L1, "yearn"_L1, "yonder"_L1, "zeal"_L1, "zenith"_L1, "zephyr"_L1, "zest"_L1, "zigzag"_L1,
};
// The day arithmetic works modulo `count`, so a list of another length would leave words unused or
// be read past its end.
static_assert(std::size(wordList) == WordOfTheDay::count);

// Words isAvailable looks up to find out whether a folder answers; one hit is enough.
constexpr QLatin1StringView probeWords[] = {"water"_L1, "house"_L1, "light"_L1};

// The spaces on both sides and the exact capitals keep a marker from matching inside a word or as
// ordinary lower-case text. parse turns line feeds into spaces first, so a heading on a line of
// its own matches as well.
constexpr QLatin1StringView sectionMarkers[] = {" ORIGIN "_L1, " DERIVATIVES "_L1, " PHRASES "_L1,
                                                " PHRASAL VERBS "_L1, " USAGE "_L1, " NOTE "_L1};

// Order matters where parse searches the head: "plural noun" stands before "noun", because a head
// with the first also contains the second and the first hit wins.
constexpr QLatin1StringView partOfSpeechNames[] = {
    "plural noun"_L1, "auxiliary verb"_L1, "modal verb"_L1, "noun"_L1,        "verb"_L1,        "adjective"_L1,
    "adverb"_L1,      "pronoun"_L1,        "preposition"_L1, "conjunction"_L1, "exclamation"_L1, "interjection"_L1,
    "determiner"_L1,  "abbreviation"_L1,   "prefix"_L1,     "suffix"_L1};

// parse skips one of these in front of a part of speech, as in "informal noun".
constexpr QLatin1StringView registerLabels[] = {"formal"_L1,  "informal"_L1,        "literary"_L1,
                                                "archaic"_L1, "dated"_L1,           "humorous"_L1,
                                                "technical"_L1, "chiefly British"_L1, "chiefly North American"_L1};

const QStringList &senseSeparators()
{
    // An example after a colon, a bullet, the number of a second sense and the end of a sentence
    // each close the first sense.
    static const QStringList separators{u": "_s, u" \u2022 "_s, u" 2 "_s, u". "_s};
    return separators;
}

// Where the first sense's definition ends: a sense separator or another part of speech.
const QStringList &definitionCuts()
{
    static const QStringList cuts = [] {
        QStringList all = senseSeparators();
        // With a space on each side a name matches as a whole word only, so "pronoun" in a
        // definition is not taken for "noun".
        for (QLatin1StringView name : partOfSpeechNames)
            all.append(u' ' + QString(name) + u' ');
        return all;
    }();
    return cuts;
}

constexpr QChar syllableDot(0x00b7);

bool isHorizontalSpace(QChar c)
{
    // The separator category takes in the no-break space as well as the plain one; line feeds are
    // outside it.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Trims spaces and tabs but keeps line breaks.
QString trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text[begin]))
        ++begin;
    while (end > begin && isHorizontalSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QStringView firstPiece(QStringView text)
{
    const qsizetype space = text.indexOf(u' ');
    return space < 0 ? text : text.first(space);
}

bool isWordCharacter(QChar c)
{
    // ASCII only, so an accented letter straight after "noun" counts as a word boundary.
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_');
}

bool isPatternSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Puts a space before a part of speech that runs straight on from a syllabified headword
// ("pro·noun" becomes "pro· noun"): after each middle dot, the nearest of noun, verb, adjective
// or adverb ending at a word boundary within the same run of non-space characters. Done in one
// pass from the end, so a long run of dots costs no more than its length.
QString separateRunOnPartOfSpeech(const QString &text)
{
    static constexpr QLatin1StringView runOnParts[] = {"noun"_L1, "verb"_L1, "adjective"_L1, "adverb"_L1};
    if (!text.contains(syllableDot))
        return text;
    const qsizetype size = text.size();
    // nextMatch[i] is the start of the nearest part of speech at or after i within the same run of
    // non-space characters, or -1. The extra last entry stays -1, so that looking at i + 1 is
    // valid for the last character too.
    std::vector<qsizetype> nextMatch(std::size_t(size) + 1, -1);
    std::vector<qsizetype> matchLength(std::size_t(size), 0);
    for (qsizetype at = size - 1; at >= 0; --at) {
        for (QLatin1StringView kind : runOnParts) {
            const qsizetype end = at + kind.size();
            // startsWith has already shown that the name fits, so `end` is at most `size` and
            // text[end] is read only when it exists.
            if (QStringView(text).sliced(at).startsWith(kind) && (end == size || !isWordCharacter(text[end]))) {
                matchLength[std::size_t(at)] = kind.size();
                break;
            }
        }
        // A character that starts no match takes over its right neighbour's answer; white space
        // keeps -1, which stops a match from reaching back across words.
        if (matchLength[std::size_t(at)] > 0)
            nextMatch[std::size_t(at)] = at;
        else if (!isPatternSpace(text[at]))
            nextMatch[std::size_t(at)] = nextMatch[std::size_t(at) + 1];
    }
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < size; ++at) {
        if (text[at] != syllableDot)
            continue;
        // In "pro·noun" the dot is at 3 and nextMatch[4] is 4, so "pro·" is copied, a space added,
        // and copying goes on from 4.
        const qsizetype match = nextMatch[std::size_t(at) + 1];
        if (match < 0)
            continue;
        result += QStringView(text).sliced(copied, match - copied);
        result += u' ';
        copied = match;
        // Goes to the match's last character, and the loop's own increment steps past it. Further
        // dots before the same match are skipped, so it gets one space, not one for each dot.
        at = match + matchLength[std::size_t(match)] - 1;
    }
    // A match lies after a dot and so never at 0; `copied` is still 0 only when nothing was
    // inserted.
    if (copied == 0)
        return text;
    result += QStringView(text).sliced(copied);
    return result;
}

// Step 14 to 16 of a definition: no closing punctuation, at least three characters, and a
// capital first letter.
std::optional<QString> finishedDefinition(QString definition)
{
    while (!definition.isEmpty() && QStringView(u":.;,").contains(definition.back()))
        definition.chop(1);
    if (definition.size() < 3)
        return std::nullopt;
    // A first letter outside the basic plane takes two UTF-16 units, and both must go to toUpper
    // together.
    const qsizetype first = definition.front().isHighSurrogate() && definition.size() > 1 ? 2 : 1;
    return definition.first(first).toUpper() + QStringView(definition).sliced(first);
}

// The name must be followed by a space, so neither "nouns" nor a body that is nothing but "noun"
// counts.
std::optional<QString> partOfSpeechAtFront(QStringView body)
{
    for (QLatin1StringView name : partOfSpeechNames)
        if (body.startsWith(name) && body.size() > name.size() && body[name.size()] == u' ')
            return QString(name);
    return std::nullopt;
}

} // namespace

std::span<const QLatin1StringView> WordOfTheDay::words()
{
    return wordList;
}

std::span<const QLatin1StringView> WordOfTheDay::partsOfSpeech()
{
    return partOfSpeechNames;
}

// Starts at 152 and goes up to the first number sharing no factor with `count`. Multiplying by
// such a number modulo `count` maps the day numbers one to one onto the indexes, so any `count`
// days in a row show every word once, while neighbouring days land far apart in the list. The
// result depends on `count` alone and is worked out once.
int WordOfTheDay::stride()
{
    static const int value = [] {
        int step = 152;
        while (std::gcd(step, count) != 1)
            ++step;
        return step;
    }();
    return value;
}

// The result is always in [0, count), and 0 also stands for a day whose start cannot be found. The
// reference day itself has index 0, "acorn", and the day after it has index stride() % count.
int WordOfTheDay::index(Date date, const icu::Calendar &calendar)
{
    CalendarDays days(calendar);
    // The reference day is 1 January 2001 as the calendar reads it, or the moment that day
    // began in UTC (the reference instant of `Date`) when the calendar cannot form it.
    const Date reference = days.dateOf(2001, 1, 1).value_or(Date{0});
    // Both moments are taken back to the start of their day, so every moment of one day in the
    // calendar's zone gives the same index.
    const std::optional<Date> referenceStart = days.startOfDay(reference);
    const std::optional<Date> dayStart = days.startOfDay(date);
    if (!referenceStart || !dayStart)
        return 0;
    const long long dayCount = days.difference(*referenceStart, *dayStart, UCAL_DATE);
    long long r = dayCount % count;
    // In C++ the remainder of a negative number is negative or zero: the day before the reference
    // gives -1, which becomes count - 1.
    if (r < 0)
        r += count;
    return int((r * stride()) % count);
}

QString WordOfTheDay::word(Date date, const icu::Calendar &calendar)
{
    return QString(wordList[index(date, calendar)]);
}

// Gives neighbours in the list, not the words of the coming days, which lie a stride apart. The
// first is the same as word() for that date. After the end of the list it goes on from the
// beginning, and it stops at `count` entries so that no word comes twice.
QStringList WordOfTheDay::words(Date startingAt, int wanted, const icu::Calendar &calendar)
{
    QStringList list;
    if (wanted <= 0)
        return list;
    const int start = index(startingAt, calendar);
    const int length = std::min(wanted, count);
    list.reserve(length);
    for (int step = 0; step < length; ++step)
        list.append(QString(wordList[(start + step) % count]));
    return list;
}

// The word comes back as it was passed, and the pronunciation is always absent. A gloss such as
// "the nut of an oak; squirrels bury it" gives "The nut of an oak"; one with fewer than three
// characters left gives nothing.
std::optional<DictionaryMeaning> WordOfTheDay::meaning(QStringView word, const QString &folder)
{
    const std::optional<WordNetDictionary::Sense> sense = WordNetDictionary(folder).firstSense(word);
    if (!sense)
        return std::nullopt;
    // A WordNet gloss gives its examples after the first "; ".
    QStringView gloss = sense->gloss;
    if (const qsizetype examples = gloss.indexOf(u"; "); examples >= 0)
        gloss = gloss.first(examples);
    const std::optional<QString> definition = finishedDefinition(trimmed(gloss));
    if (!definition)
        return std::nullopt;
    return DictionaryMeaning{word.toString(), std::nullopt, sense->partOfSpeech, *definition};
}

// Runs whole lookups, not just a test for the files, so a folder whose index opens but whose data
// cannot be read counts as unavailable. It reads from disk, as meaning does.
bool WordOfTheDay::isAvailable(const QString &folder)
{
    for (QLatin1StringView probe : probeWords)
        if (meaning(QString(probe), folder))
            return true;
    return false;
}

// Removes bracketed groups from the front, with one comma or colon after each: "(of a cat (or
// dog)), [mass noun] fur" becomes "fur". Depth is counted for the opening bracket's own kind only.
// A group that is never closed stays, and the text is returned from there.
QString WordOfTheDay::stripLeadingGroups(QStringView input)
{
    QString text = trimmed(input);
    while (!text.isEmpty() && (text.front() == u'(' || text.front() == u'[')) {
        const QChar open = text.front();
        const QChar close = open == u'(' ? u')' : u']';
        qsizetype depth = 0;
        qsizetype closing = -1;
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text[at] == open) {
                ++depth;
            } else if (text[at] == close && --depth == 0) {
                closing = at;
                break;
            }
        }
        if (closing < 0)
            return text;
        text = trimmed(QStringView(text).sliced(closing + 1));
        if (text.startsWith(u',') || text.startsWith(u':'))
            text = trimmed(QStringView(text).sliced(1));
    }
    return text;
}

// Gives nothing when the entry is not for `word` or no definition is left. For "acorn", the entry
// "a·corn | AY-korn | noun the nut of the oak: acorns fell." gives the pronunciation "AY-korn",
// the part of speech "noun" and the definition "The nut of the oak".
std::optional<DictionaryMeaning> WordOfTheDay::parse(QStringView input, QStringView word)
{
    const QString lowerWord = word.toString().toLower();
    QString text = trimmed(input.toString().replace(u'\n', u' '));
    text = separateRunOnPartOfSpeech(text);

    // The marker that comes first in the text wins, whatever its place in the table. Cutting
    // before the head is looked for keeps a bar in a later section from being read as the head's
    // end.
    qsizetype sectionStart = text.size();
    for (QLatin1StringView marker : sectionMarkers)
        if (const qsizetype at = text.indexOf(marker); at >= 0)
            sectionStart = std::min(sectionStart, at);
    text.truncate(sectionStart);

    // The head: the headword and what stands beside it before the first " | ".
    QString head;
    QString rest;
    std::optional<QString> pronunciation;
    const qsizetype bar = text.indexOf(u" | "_s);
    // A head has at most six pieces; a bar further on belongs to the running text, and the entry
    // is then read as one without bars.
    if (bar >= 0 && QStringView(text).first(bar).split(u' ', Qt::SkipEmptyParts).size() <= 6) {
        head = text.first(bar);
        rest = text.sliced(bar + 3);
        // The second bar closes the pronunciation. Without it the rest stays whole and no
        // pronunciation is set.
        if (const qsizetype end = rest.indexOf(u" |"_s); end >= 0) {
            const QString said = trimmed(QStringView(rest).first(end));
            if (!said.isEmpty())
                pronunciation = said;
            rest = rest.sliced(end + 2);
        }
    } else if (text.toLower().startsWith(lowerWord + u' ')) {
        head = word.toString();
        rest = text.sliced(std::min(text.size(), word.size() + 1));
    } else {
        return std::nullopt;
    }

    const QList<QStringView> headPieces = QStringView(head).split(u' ', Qt::SkipEmptyParts);
    const QString headword = (headPieces.isEmpty() ? QStringView(head) : headPieces.first()).toString();
    // Syllable dots and case are ignored, so "A·corn" matches "acorn", while an entry for another
    // word is refused.
    if (QString(headword).remove(syllableDot).toLower() != lowerWord)
        return std::nullopt;

    std::optional<QString> headPartOfSpeech;
    // The added spaces let a name at either end of the head match as a whole word.
    const QString spacedHead = u' ' + head + u' ';
    for (QLatin1StringView name : partOfSpeechNames) {
        if (spacedHead.contains(u' ' + QString(name) + u' ')) {
            headPartOfSpeech = QString(name);
            break;
        }
    }

    QString body = trimmed(rest);
    // The headword may be repeated in front of the body. It is dropped only when it carries
    // syllable dots, as a definition may itself begin with the plain word.
    if (const QStringView piece = firstPiece(body);
        piece.contains(syllableDot) && piece.toString().remove(syllableDot).toLower() == lowerWord)
        body.remove(0, piece.size());
    body = stripLeadingGroups(body);

    for (QLatin1StringView label : registerLabels) {
        if (!body.startsWith(label) || body.size() <= label.size() || body[label.size()] != u' ')
            continue;
        const QStringView after = QStringView(body).sliced(label.size() + 1);
        // "informal noun a chat" loses its label, but "formal dress" keeps it, since there the
        // word belongs to the definition.
        if (partOfSpeechAtFront(after))
            body = after.toString();
        break;
    }

    // A part of speech in the body is nearer to the sense and wins over the one from the head,
    // which only fills the gap.
    std::optional<QString> partOfSpeech = partOfSpeechAtFront(body);
    if (partOfSpeech)
        body.remove(0, partOfSpeech->size() + 1);
    else
        partOfSpeech = headPartOfSpeech;
    // Groups may stand before the sense number as well as after it, so they are stripped on both
    // sides of "1 ".
    body = stripLeadingGroups(body);
    if (body.startsWith(u"1 "_s))
        body = stripLeadingGroups(QStringView(body).sliced(2));

    // The earliest cut in the text wins, whatever the order of the separators; with none the whole
    // body is the definition.
    qsizetype cut = body.size();
    for (const QString &separator : definitionCuts())
        if (const qsizetype at = body.indexOf(separator); at >= 0)
            cut = std::min(cut, at);
    const std::optional<QString> definition = finishedDefinition(trimmed(QStringView(body).first(cut)));
    if (!definition)
        return std::nullopt;
    return DictionaryMeaning{word.toString(), pronunciation, partOfSpeech, *definition};
}

} // namespace kit
