/*
 * Writes a data folder of five table files filled with seeded pseudo-random rows: clients,
 * projects arranged in trees under each client, timesheets, account entries and vehicle trips.
 * GenerateData checks the sizes, removes or refuses existing files, creates empty tables, then
 * writes clients first, projects that point at clients, and the other three tables that point at
 * projects and their clients; that order is required because each step reads the rows kept in
 * memory by the one before. Each table draws from its own Random, seeded by tableSeed, and is
 * written through a TableWriter in one transaction with one prepared insert. CachedDataFolder and
 * BenchDataFolder reuse a folder once its .complete marker exists.
 */
#include "datagenerator.h"

#include "core/data/createtables.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/sqltext.h"
#include "core/types/error.h"
#include "core/types/paths.h"
#include "core/types/timehelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <algorithm>
#include <string>
#include <vector>

namespace datagen {

// ---------------------------------------------------------------------------------------------
// Random numbers

Random::Random(quint64 seed) : engine_(seed) {}

quint64 Random::next() {
    return engine_();
}

// Returns a value in 0 to bound - 1 with every value equally likely; callers here pass list sizes,
// day counts and ranges that are at least one.
quint64 Random::below(quint64 bound) {
    // Rejecting the few lowest values leaves a range that is a whole multiple of the bound.
    const quint64 threshold = (0 - bound) % bound;
    // threshold is 2^64 mod bound: for bound 10 it is 6, so draws 0 to 5 are drawn again and the
    // remaining 2^64 - 6 values fall on each digit equally often.
    quint64 value = next();
    while (value < threshold)
        value = next();
    return value % bound;
}

// Both ends are included: between(12, 50) has 39 outcomes, and times 5 it gives client rates from
// 60 to 250 dollars.
qint64 Random::between(qint64 low, qint64 high) {
    return low + static_cast<qint64>(below(static_cast<quint64>(high - low) + 1));
}

// The top 53 bits scaled by 2^-53 give a double in [0, 1) on an even grid, never reaching 1.
double Random::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// Builds a 38-character key: braces, 32 hex digits and four dashes, with high giving the first
// three groups (8-4-4 digits) and low the last two (4-12).
QString GuidKey(Random& random) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    quint64 high = random.next();
    quint64 low = random.next();
    // Version 4 and the RFC variant, as the system's own GUIDs carry them.
    high = (high & ~quint64(0xF000)) | 0x4000;
    // The top two bits of low become 1 and 0, so the fourth group starts with 8, 9, A or B; the
    // version nibble set above is bits 12 to 15 of high, the first digit of the third group.
    low = (low & ~(quint64(0xC) << 60)) | (quint64(0x8) << 60);
    // Room for 39 characters, of which 38 are filled; the length is passed to fromLatin1, so no
    // terminator is written.
    char text[39];
    int pos = 0;
    text[pos++] = '{';
    // Writes digits nibbles of value, starting at bit shift - 4 and going down: put(high, 4, 32)
    // writes bits 31 to 16.
    auto put = [&](quint64 value, int digits, int shift) {
        for (int i = 0; i < digits; ++i)
            text[pos++] = kHex[(value >> (shift - 4 * (i + 1))) & 0xF];
    };
    put(high, 8, 64);
    text[pos++] = '-';
    put(high, 4, 32);
    text[pos++] = '-';
    put(high, 4, 16);
    text[pos++] = '-';
    put(low, 4, 64);
    text[pos++] = '-';
    put(low, 12, 48);
    text[pos++] = '}';
    return QString::fromLatin1(text, pos);
}

// ---------------------------------------------------------------------------------------------
// Sizes and cached folders

Sizes Sizes::scaled(double factor) const {
    // Rounds to the nearest whole number and never goes below least; clients and projects stay at
    // least 1 so GenerateData accepts the result. Factor 0.001 on 1,000,000 timesheets gives
    // 1,000.
    auto scale = [factor](qint64 value, qint64 least) {
        return std::max<qint64>(least, static_cast<qint64>(static_cast<double>(value) * factor + 0.5));
    };
    return Sizes{scale(clients, 1), scale(projects, 1), scale(timesheets, 0), scale(accounts, 0),
                 scale(vehicles, 0)};
}

// Every count appears in the tag, so folders cached for different sizes never share a path.
QString Sizes::tag() const {
    return QStringLiteral("c%1-p%2-t%3-a%4-v%5")
        .arg(clients)
        .arg(projects)
        .arg(timesheets)
        .arg(accounts)
        .arg(vehicles);
}

// A missing, unreadable, zero or negative HORALYN_BENCH_SCALE gives the default sizes.
Sizes BenchSizes() {
    bool ok = false;
    const double factor = qEnvironmentVariable("HORALYN_BENCH_SCALE").toDouble(&ok);
    return ok && factor > 0 ? Sizes{}.scaled(factor) : Sizes{};
}

// The path depends on the sizes and the seed only, so runs with the same ones reuse the folder.
QString CachedDataFolder(const Sizes& sizes, quint64 seed) {
    const QString folder =
        QDir::tempPath() + QStringLiteral("/horalyn-bench/%1-s%2/").arg(sizes.tag()).arg(seed);
    const QString marker = folder + QStringLiteral(".complete");
    if (QFileInfo::exists(marker))
        return folder;
    Options options;
    options.sizes = sizes;
    options.seed = seed;
    options.folder = folder;
    options.replace = true;
    GenerateData(options);
    // The empty marker is written only after GenerateData returns, so a run stopped midway leaves
    // none and the next call generates again, replacing the partial files.
    QFile done(marker);
    if (!done.open(QIODevice::WriteOnly))
        throw HoralynError(QStringLiteral("Cannot write %1: %2").arg(marker, done.errorString()));
    return folder;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Word lists

using Words = std::vector<std::string>;

// Client names combine a first word, a trade and a suffix: 40 × 20 × 8 = 6,400 combinations, so
// names repeat once clients run into the thousands.
const Words kCompanyFirst{"Acme",      "Blue Ridge", "Harbour",   "Southern Cross", "Pinnacle",  "Redgum",
                          "Coastal",   "Summit",     "Ironbark",  "Wattle",         "Kestrel",   "Northgate",
                          "Bayside",   "Silver Oak", "Granite",   "Eucalypt",       "Meridian",  "Riverbend",
                          "Sterling",  "Horizon",    "Parkside",  "Lighthouse",     "Banksia",   "Orion",
                          "Greenway",  "Clearwater", "Highland",  "Oakridge",       "Sandstone", "Tidewater",
                          "Kingsford", "Jacaranda",  "Bluewater", "Cobalt",         "Emerald",   "Falcon",
                          "Magpie",    "Tasman",     "Yarra",     "Brolga"};
const Words kCompanyTrade{"Engineering", "Logistics",    "Medical",     "Legal",     "Property",
                          "Software",    "Construction", "Accounting",  "Marketing", "Retail",
                          "Agriculture", "Education",    "Hospitality", "Transport", "Energy",
                          "Design",      "Media",        "Finance",     "Health",    "Manufacturing"};
const Words kCompanySuffix{"Pty Ltd",  "Group", "Holdings",  "Partners",
                           "Services", "& Co",  "Solutions", "Australia"};
const Words kFirstNames{"James",  "Olivia", "William",  "Charlotte", "Jack",   "Amelia", "Noah",    "Isla",
                        "Thomas", "Mia",    "Henry",    "Grace",     "Lucas",  "Ava",    "Oliver",  "Chloe",
                        "Ethan",  "Emily",  "Samuel",   "Sophie",    "Daniel", "Ruby",   "Matthew", "Zoe",
                        "Liam",   "Hannah", "Benjamin", "Lily",      "Jacob",  "Ella"};
const Words kLastNames{"Smith",  "Jones",    "Williams", "Brown",   "Wilson", "Taylor", "Johnson", "White",
                       "Martin", "Anderson", "Thompson", "Nguyen",  "Thomas", "Walker", "Harris",  "Lee",
                       "Ryan",   "Robinson", "Kelly",    "King",    "Davis",  "Wright", "Evans",   "Roberts",
                       "Green",  "Hall",     "Wood",     "Jackson", "Clarke", "Patel"};
const Words kStreets{"George", "Pitt",   "Collins", "Queen",  "King",   "Elizabeth", "Victoria",
                     "Albert", "Church", "Station", "High",   "Bridge", "Railway",   "Park",
                     "Beach",  "Mill",   "Market",  "Hunter", "Murray", "Flinders"};
const Words kStreetTypes{"Street", "Road", "Avenue", "Parade", "Lane", "Terrace", "Highway", "Crescent"};

// Suburb, state and post code are kept together so each address is consistent.
struct Place {
    const char* suburb;
    const char* state;
    const char* postCode;
};
const std::vector<Place> kPlaces{
    {"Parramatta", "NSW", "2150"}, {"Chatswood", "NSW", "2067"},        {"Fitzroy", "VIC", "3065"},
    {"Richmond", "VIC", "3121"},   {"Fortitude Valley", "QLD", "4006"}, {"Southport", "QLD", "4215"},
    {"Fremantle", "WA", "6160"},   {"Subiaco", "WA", "6008"},           {"Glenelg", "SA", "5045"},
    {"Norwood", "SA", "5067"},     {"Sandy Bay", "TAS", "7005"},        {"Launceston", "TAS", "7250"},
    {"Braddon", "ACT", "2612"},    {"Kingston", "ACT", "2604"},         {"Darwin City", "NT", "0800"},
    {"Newcastle", "NSW", "2300"},  {"Geelong", "VIC", "3220"},          {"Wollongong", "NSW", "2500"},
    {"Townsville", "QLD", "4810"}, {"Bendigo", "VIC", "3550"}};
// One area code is drawn per client and used for both its phone and fax.
const std::vector<const char*> kAreaCodes{"02", "03", "07", "08"};

const Words kClientNotes{"Invoices to be sent to the accounts payable address by the 25th of each month.",
                         "Prefers contact by e-mail; phone only for urgent matters.",
                         "Purchase order number must appear on every invoice.",
                         "Site access requires induction and a visitor badge from reception.",
                         "Payment terms 30 days. Long-standing client since the first engagement.",
                         "Main office closed over the Christmas break; contact the after-hours number.",
                         "Contract renewed annually in July. Rates reviewed at renewal."};

const Words kProjectAreas{"Website",
                          "Payroll",
                          "Warehouse",
                          "Customer Portal",
                          "Inventory",
                          "Billing",
                          "CRM",
                          "Network",
                          "Mobile App",
                          "Data Warehouse",
                          "Reporting",
                          "Intranet",
                          "Point of Sale",
                          "Booking System",
                          "Asset Register",
                          "HR System",
                          "Fleet Tracking",
                          "Document Management"};
const Words kProjectWorks{"Redesign", "Migration",   "Upgrade", "Integration",    "Rollout", "Audit",
                          "Support",  "Maintenance", "Review",  "Implementation", "Phase 2", "Training"};
const Words kProjectStages{"Analysis",        "Design",        "Build",           "Testing",
                           "Deployment",      "Documentation", "Data Conversion", "User Acceptance",
                           "Go-Live Support", "Handover"};
// The default project status list.
const Words kStatuses{"PENDING", "IN PROGRESS", "CANCELLED", "SUSPENDED", "NOT YET STARTED"};
const Words kCategories{"DEVELOPMENT", "CONSULTING",     "SUPPORT", "TRAINING",
                        "DESIGN",      "ADMINISTRATION", "RESEARCH"};
const Words kProjectNotes{"Fixed price quote accepted; variations billed at the hourly rate.",
                          "Weekly status meeting on Monday mornings with the project sponsor.",
                          "Scope agreed in the statement of work, revision 3.",
                          "Client provides test data and a staging environment.",
                          "Milestone payments on delivery of each stage."};

const Words kTaskVerbs{"Reviewed",   "Updated",    "Fixed",     "Tested",      "Designed", "Documented",
                       "Configured", "Discussed",  "Prepared",  "Implemented", "Migrated", "Analysed",
                       "Installed",  "Refactored", "Presented", "Planned"};
const Words kTaskObjects{"requirements with the client",
                         "the invoicing module",
                         "defects from the test log",
                         "the database schema",
                         "user acceptance scripts",
                         "the deployment checklist",
                         "reports for month end",
                         "the network configuration",
                         "data conversion scripts",
                         "the training material",
                         "change requests",
                         "the project plan",
                         "backup procedures",
                         "the release notes",
                         "screen layouts",
                         "the interface to the ledger"};

// The default credit and debit category lists, with descriptions that fit each.
const Words kCreditCategories{"REFUND", "SALARY", "CONSULTING FEE"};
// Index-aligned with kCreditCategories: the same category index picks both the category and its
// description.
const Words kCreditDescriptions{"Refund of overpaid invoice", "Monthly salary", "Consulting fee received"};
const Words kDebitCategories{"TRANSPORT - TAXI", "TRANSPORT - TRAIN", "TRANSPORT - AIR", "TRANSPORT - SEA",
                             "TRANSPORT - RAIL", "SOFTWARE",          "HARDWARE",        "BOOKS"};
// Index-aligned with kDebitCategories, eight entries each.
const Words kDebitDescriptions{
    "Taxi to client site",        "Train fare to the city office",  "Return flight for on-site work",
    "Ferry to the island office", "Rail pass for the week",         "Software licence renewal",
    "Replacement laptop charger", "Reference books for the project"};
const std::string kCreditType{"CREDIT"};
const std::string kDebitType{"DEBIT"};
// The default payment type list.
const Words kPaymentTypes{"CHEQUE",          "CASH",        "COMPANY CHEQUE", "CREDIT CARD",
                          "COMPANY ACCOUNT", "DIRECT DEBIT"};
// The default trip type list.
const Words kTripTypes{"SALES CALL", "SUPPORT", "CONFERENCE", "SEMINAR"};
const Words kTripPurposes{"quarterly review",      "installation visit", "fault call-out",
                          "product demonstration", "annual conference",  "training seminar",
                          "contract signing",      "site survey"};

// Uniform over items; every list in this file is non-empty.
template <typename T> const T& pick(Random& random, const std::vector<T>& items) {
    return items[random.below(items.size())];
}

// Changes ASCII letters only; other bytes, including those of multi-byte UTF-8, pass unchanged.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Each digit is drawn separately, so leading zeros are kept: a four-digit draw can be "0042".
std::string digits(Random& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + random.below(10));
    return text;
}

// Pads with zeros to width but never cuts: padded(7, 4) is "0007", padded(12345, 4) is "12345".
std::string padded(qint64 value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The ten years the data covers.
const TDateTime kFirstDay = datetime::encode(2015, 1, 1);
// 2015-01-01 through 2024-12-31: 3,650 days plus the leap days of 2016, 2020 and 2024.
constexpr int kDays = 3653;

// Stored date texts for every day of the window and time texts for every minute, made by the same
// functions the program stores with.
struct TextTables {
    // kDays + 40 entries, so indices up to kDays + 39 are valid; project ends are capped there,
    // while timesheet and trip end days go at most three days past the window.
    std::vector<std::string> dates;
    // One entry per minute of the day, indexed 0 to 1439.
    std::vector<std::string> times;
    // Built once per GenerateData call and shared by every table, so each row's dates and times
    // are table lookups instead of fresh formatting.
    TextTables() {
        for (int day = 0; day < kDays + 40; ++day)
            dates.push_back(utf8(sql::dateText(kFirstDay + day)));
        for (int minute = 0; minute < 1440; ++minute)
            times.push_back(utf8(sql::timeText(datetime::minutes(minute))));
    }
};

// Whole dollars to Currency through cents: dollars(60) is 6,000 cents.
Currency dollars(qint64 whole) {
    return Currency::fromCents(whole * 100);
}

// A seed for each table, so that each table's rows depend only on the seed and its own size.
quint64 tableSeed(quint64 seed, int table) {
    // Mixes the seed with the table index so the five tables start from unrelated generator
    // states; the same seed always yields the same five seeds.
    quint64 z = seed + 0x9E3779B97F4A7C15ULL * static_cast<quint64>(table + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Kept in memory after writing so later tables can refer to a client's key, name and rate.
struct ClientRow {
    std::string key;
    std::string name;
    Currency rate;
};

// level runs from 1 for a top-level project to at most 4, since only projects below level 4 take
// children.
struct ProjectRow {
    std::string key;
    std::string code;
    std::string name;
    std::string rootName; // the name of the top-level project of its tree
    int level;
    // Counts children written so far; the next child's code ends with this count plus one.
    int children = 0;
    // Index into the clients vector, not a key.
    size_t client;
    Currency rate; // the project's rate, else its client's default
};

// One table file opened for bulk writing.
class TableWriter {
public:
    // Opens the file read-write without creating it, so the table must already exist; GenerateData
    // creates every table before any writer opens.
    TableWriter(const QString& folder, const TableDef& table)
        : db_(utf8(paths::withDelimiter(folder) + table.qfileName()), SQLite::OPEN_READWRITE) {
        // Generated data can be generated again: speed matters more than surviving a crash here.
        db_.exec("PRAGMA journal_mode = MEMORY");
        db_.exec("PRAGMA synchronous = OFF");
        // A negative cache size is in KiB: 262,144 KiB is 256 MiB of page cache.
        db_.exec("PRAGMA cache_size = -262144");
        // Names every field of the table in schema order with one placeholder each, so the
        // parameter numbers used by the write functions, from 1 upward, are field positions.
        QStringList names, marks;
        for (const FieldDef& field : table.fields) {
            names << sql::quotedIdentifier(field.qname());
            marks << QStringLiteral("?");
        }
        insert_ = std::make_unique<SQLite::Statement>(
            db_, utf8(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table.qsqlName(), names.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", ")))));
        // One transaction holds every row until commit(); a writer destroyed by a throw before
        // then rolls its rows back.
        transaction_ = std::make_unique<SQLite::Transaction>(db_);
    }

    SQLite::Statement& row() { return *insert_; }
    // Stores the bound row and clears every parameter to null for the next.
    void post() {
        insert_->exec();
        insert_->reset();
        // Needed because optionalText binds nothing for empty text: without clearing, the previous
        // row's value would be stored again.
        insert_->clearBindings();
    }
    // Ends the writer's use: the insert is released after the commit, so no row can be posted
    // afterwards.
    void commit() {
        transaction_->commit();
        insert_.reset();
    }

    // Text parameters: bound by reference, so the text must live until post().
    void text(int index, const std::string& value) { insert_->bindNoCopy(index, value); }
    // Empty text leaves the parameter null, so an absent optional field is stored as NULL rather
    // than an empty string.
    void optionalText(int index, const std::string& value) {
        if (!value.empty())
            insert_->bindNoCopy(index, value);
    }
    void integer(int index, qint64 value) { insert_->bind(index, static_cast<int64_t>(value)); }
    // Money is stored as Currency's raw integer.
    void money(int index, Currency value) { insert_->bind(index, static_cast<int64_t>(value.raw())); }
    void real(int index, double value) { insert_->bind(index, value); }

private:
    SQLite::Database db_;
    std::unique_ptr<SQLite::Statement> insert_;
    std::unique_ptr<SQLite::Transaction> transaction_;
};

// Index 0 is the clients' table, 1 projects, 2 timesheets, 3 accounts and 4 vehicles, as the write
// functions use them.
const TableDef& tableAt(int index) {
    return schema::tables()[static_cast<size_t>(index)];
}

// Every draw comes from this table's generator in a fixed order; moving or adding a draw changes
// every later row for the same seed.
std::vector<ClientRow> writeClients(const QString& folder, qint64 count, quint64 seed) {
    Random random(tableSeed(seed, 0));
    TableWriter out(folder, tableAt(0));
    std::vector<ClientRow> clients;
    clients.reserve(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        ClientRow client;
        client.key = utf8(GuidKey(random));
        const std::string& first = pick(random, kCompanyFirst);
        client.name = first + " " + pick(random, kCompanyTrade) + " " + pick(random, kCompanySuffix);
        // Up to four capital letters of the first word: "Blue Ridge" gives "BLUE", "Yarra" gives
        // "YARR".
        std::string letters;
        for (char c : upper(first))
            if (c >= 'A' && c <= 'Z' && letters.size() < 4)
                letters += c;
        // Client 7 whose first word is "Acme" gets "ACME0007"; the number wraps to 0000 at the
        // millionth client.
        const std::string code = letters + padded((i + 1) % 1000000, 4);
        const std::string& given = pick(random, kFirstNames);
        const std::string& family = pick(random, kLastNames);
        const std::string contact = given + " " + family;
        // Letters of the first word in lower case, spaces dropped: "Silver Oak" gives "silveroak",
        // cut to ten letters below.
        std::string domain;
        for (char c : lower(first))
            if (c >= 'a' && c <= 'z')
                domain += c;
        std::string email = lower(given.substr(0, 1) + family) + "@" + domain.substr(0, 10) + ".com.au";
        // Addresses longer than 30 bytes are cut to 30.
        if (email.size() > 30)
            email.resize(30);
        const std::string area = kAreaCodes[random.below(kAreaCodes.size())];
        const std::string phone = "(" + area + ") " + digits(random, 4) + " " + digits(random, 4);
        const std::string mobile =
            random.chance(0.7) ? "04" + digits(random, 2) + " " + digits(random, 3) + " " + digits(random, 3)
                               : std::string();
        const std::string fax = random.chance(0.3)
                                    ? "(" + area + ") " + digits(random, 4) + " " + digits(random, 4)
                                    : std::string();
        // Multiples of 5 dollars from 60 to 250.
        client.rate = dollars(random.between(12, 50) * 5);
        const std::string notes = random.chance(0.3) ? pick(random, kClientNotes) : std::string();
        const std::string address1 = std::to_string(random.between(1, 400)) + " " + pick(random, kStreets) +
                                     " " + pick(random, kStreetTypes);
        // The inner chance picks between "Level " and "Suite ".
        const std::string address2 = random.chance(0.15) ? (random.chance(0.5) ? "Level " : "Suite ") +
                                                               std::to_string(random.between(1, 30))
                                                         : std::string();
        const Place& place = kPlaces[random.below(kPlaces.size())];
        // Copied into strings because text parameters are bound without copying and must live
        // until post().
        const std::string suburb = place.suburb, state = place.state, postCode = place.postCode;

        // Parameter numbers follow the client table's field order.
        out.text(1, client.key);
        out.text(2, client.name);
        out.text(3, code);
        out.text(4, contact);
        out.text(5, email);
        out.text(6, phone);
        out.optionalText(7, mobile);
        out.optionalText(8, fax);
        out.money(9, client.rate);
        out.optionalText(10, notes);
        out.text(11, address1);
        out.optionalText(12, address2);
        out.text(13, suburb);
        out.text(14, postCode);
        out.text(15, state);
        out.post();
        // Moved only after post(), since key and name were bound by reference until then.
        clients.push_back(std::move(client));
    }
    out.commit();
    return clients;
}

std::vector<ProjectRow> writeProjects(const QString& folder, qint64 count, quint64 seed,
                                      const std::vector<ClientRow>& clients, const TextTables& texts) {
    Random random(tableSeed(seed, 1));
    // Projects are written client by client so each tree is built from its client's projects.
    std::vector<qint64> perClient(clients.size(), 0);
    // Shares the projects among clients at random; the shares add up to count, and a client may
    // get none.
    for (qint64 i = 0; i < count; ++i)
        ++perClient[random.below(clients.size())];

    TableWriter out(folder, tableAt(1));
    std::vector<ProjectRow> projects;
    projects.reserve(static_cast<size_t>(count));
    // Runs across all clients, so top-level codes are unique: P000001, P000002 and so on.
    qint64 topNumber = 0;
    for (size_t c = 0; c < clients.size(); ++c) {
        // Parents are looked for only among this client's projects, from this index on.
        const size_t firstOfClient = projects.size();
        for (qint64 j = 0; j < perClient[c]; ++j) {
            ProjectRow project;
            project.key = utf8(GuidKey(random));
            project.client = c;
            std::string parentKey;
            std::vector<size_t> parents;
            // A client's first project is always top-level; a later one is top-level when
            // chance(0.4) is true, and otherwise becomes a child of a random project of the same
            // client below level 4.
            if (j > 0 && !random.chance(0.4))
                for (size_t p = firstOfClient; p < projects.size(); ++p)
                    if (projects[p].level < 4)
                        parents.push_back(p);
            if (parents.empty()) {
                project.level = 1;
                parentKey = project.key; // a top-level project is its own parent
                project.code = std::string(1, 'P');
                project.code += padded(++topNumber, 6);
                project.name = pick(random, kProjectAreas) + " " + pick(random, kProjectWorks);
                project.rootName = project.name;
            } else {
                // Not const, because the parent's child counter is raised to number the new code.
                ProjectRow& parent = projects[parents[random.below(parents.size())]];
                project.level = parent.level + 1;
                parentKey = parent.key;
                // The third child of P000012 is "P000012.3", and that child's first child is
                // "P000012.3.1".
                project.code = parent.code + "." + std::to_string(++parent.children);
                project.rootName = parent.rootName;
                // Children are named after a stage and the root's name, as in "Testing - Payroll
                // Upgrade".
                project.name = pick(random, kProjectStages) + " - " + parent.rootName;
            }
            // Deep codes and long names are cut to at most 20 and 50 bytes.
            if (project.code.size() > 20)
                project.code.resize(20);
            if (project.name.size() > 50)
                project.name.resize(50);
            const qint64 startDay = static_cast<qint64>(random.below(kDays));
            const bool hasEnd = random.chance(0.6);
            // The end is 30 to 720 days after the start, capped at the last date in the tables; it
            // is stored only when hasEnd.
            const qint64 endDay = std::min<qint64>(startDay + random.between(30, 720), kDays + 39);
            const bool ownRate = random.chance(0.9);
            // The client's rate moved by -20 to +40 dollars in steps of 5, but never under 40: a
            // client at 60 with a draw of -4 gives exactly 40.
            const Currency ownValue = Currency::fromRaw(std::max<qint64>(
                clients[c].rate.raw() + dollars(random.between(-4, 8) * 5).raw(), dollars(40).raw()));
            // Without its own rate the rate field stays null, and rows that price work from this
            // project use the client's rate.
            project.rate = ownRate ? ownValue : clients[c].rate;
            const bool hasCost = random.chance(0.5);
            // Cost is the rate times 40 to 2000, stored only when hasCost.
            const Currency cost = Currency::fromRaw(project.rate.raw() * random.between(40, 2000));
            const std::string& status = pick(random, kStatuses);
            const std::string& category = pick(random, kCategories);
            const std::string notes = random.chance(0.25) ? pick(random, kProjectNotes) : std::string();

            out.text(1, project.key);
            out.text(2, project.code);
            out.text(3, project.name);
            out.text(4, texts.dates[static_cast<size_t>(startDay)]);
            if (hasEnd)
                out.text(5, texts.dates[static_cast<size_t>(endDay)]);
            if (ownRate)
                out.money(6, ownValue);
            if (hasCost)
                out.money(7, cost);
            out.text(8, status);
            out.text(9, category);
            out.integer(10, project.level);
            out.text(11, clients[c].key);
            out.text(12, parentKey);
            out.optionalText(13, notes);
            out.post();
            projects.push_back(std::move(project));
        }
    }
    out.commit();
    return projects;
}

void writeTimesheets(const QString& folder, qint64 count, quint64 seed, const std::vector<ClientRow>& clients,
                     const std::vector<ProjectRow>& projects, const TextTables& texts) {
    Random random(tableSeed(seed, 2));
    TableWriter out(folder, tableAt(2));
    for (qint64 i = 0; i < count; ++i) {
        // Rows follow the calendar, as a timer writes them; most work falls on weekdays.
        qint64 day = i * kDays / std::max<qint64>(count, 1);
        // dayOfWeek gives 1 for Monday to 7 for Sunday; unless chance(0.1) is true, Saturday moves
        // 2 days and Sunday 1 day ahead, to Monday. The last day, 3652, can so become 3654, still
        // inside the date table.
        const int weekday = datetime::toDate(kFirstDay + static_cast<double>(day)).dayOfWeek();
        if (weekday >= 6 && !random.chance(0.1))
            day += 8 - weekday;
        // Start times fall between 07:00 and 17:00.
        const qint64 startMinute = random.between(7 * 60, 17 * 60);
        // The sum of two draws, 15 to 480 minutes, makes middle lengths more common than the
        // extremes.
        const qint64 worked = random.between(15, 240) + random.between(0, 240);
        const qint64 pause = random.chance(0.5) ? random.between(5, 60) : 0;
        const qint64 interrupt = random.chance(0.15) ? random.between(5, 45) : 0;
        // Minutes from the start day's midnight: 1020 + 480 + 60 + 45 = 1605 ends the next day at
        // 1605 % 1440 = 165, which is 02:45.
        const qint64 endTotal = startMinute + worked + pause + interrupt;
        const qint64 endDay = day + endTotal / 1440;
        const ProjectRow& project = projects[random.below(projects.size())];
        const bool billable = random.chance(0.85);
        const TDateTime duration = datetime::minutes(static_cast<double>(worked));
        // Priced on the worked time only; pause and interruption are left out.
        const Currency amount = AmountForDuration(duration, project.rate);
        const std::string key = utf8(GuidKey(random));
        const std::string notes = random.chance(0.6)
                                      ? pick(random, kTaskVerbs) + " " + pick(random, kTaskObjects) + "."
                                      : std::string();

        out.text(1, key);
        out.text(2, texts.dates[static_cast<size_t>(day)]);
        out.text(3, texts.times[static_cast<size_t>(startMinute)]);
        out.text(4, texts.dates[static_cast<size_t>(endDay)]);
        out.text(5, texts.times[static_cast<size_t>(endTotal % 1440)]);
        out.real(6, duration);
        out.real(7, datetime::minutes(static_cast<double>(pause)));
        out.real(8, datetime::minutes(static_cast<double>(interrupt)));
        // The rate stored is the project's effective one, its own or its client's.
        out.money(9, project.rate);
        out.integer(10, billable ? 1 : 0);
        out.money(11, amount);
        out.optionalText(12, notes);
        // The client key comes from the project, so a row's client and project always agree.
        out.text(13, clients[project.client].key);
        out.text(14, project.key);
        out.post();
    }
    out.commit();
}

void writeAccounts(const QString& folder, qint64 count, quint64 seed, const std::vector<ClientRow>& clients,
                   const std::vector<ProjectRow>& projects, const TextTables& texts) {
    Random random(tableSeed(seed, 3));
    TableWriter out(folder, tableAt(3));
    for (qint64 i = 0; i < count; ++i) {
        const std::string key = utf8(GuidKey(random));
        const bool credit = random.chance(0.3);
        // One index serves both the category and its matching description.
        const size_t category =
            credit ? random.below(kCreditCategories.size()) : random.below(kDebitCategories.size());
        const ProjectRow& project = projects[random.below(projects.size())];
        const std::string description =
            (credit ? kCreditDescriptions[category] : kDebitDescriptions[category]) + " - " + project.name;
        // Credits are whole dollars from 100 to 20,000; debits run from 5.00 to 2,500.00 in cents.
        const Currency amount = credit ? Currency::fromCents(random.between(100, 20000) * 100)
                                       : Currency::fromCents(random.between(500, 250000));
        const std::string reference = "REF" + digits(random, 8);
        const std::string notes =
            random.chance(0.2) ? std::string("Receipt filed with the monthly statement.") : std::string();

        out.text(1, key);
        out.text(2, credit ? kCreditType : kDebitType);
        out.text(3, credit ? kCreditCategories[category] : kDebitCategories[category]);
        // Unlike timesheets and trips, account dates are uniform over the window, not in row
        // order.
        out.text(4, texts.dates[random.below(kDays)]);
        out.text(5, description);
        // A credit fills field 6 and a debit field 7; the other stays null.
        out.money(credit ? 6 : 7, amount);
        out.text(8, pick(random, kPaymentTypes));
        out.text(9, reference);
        out.optionalText(10, notes);
        out.text(11, clients[project.client].key);
        out.text(12, project.key);
        out.post();
    }
    out.commit();
}

void writeVehicles(const QString& folder, qint64 count, quint64 seed, const std::vector<ClientRow>& clients,
                   const std::vector<ProjectRow>& projects, const TextTables& texts) {
    Random random(tableSeed(seed, 4));
    // A small fleet whose odometers only go forward, trip after trip in date order.
    struct Car {
        std::string plate;
        qint64 odometer;
    };
    std::vector<Car> fleet;
    // Twelve cars with plates of three letters, a dash and three digits, as in "KQZ-041", each
    // starting at 10,000 to 80,000 on the odometer.
    for (int i = 0; i < 12; ++i) {
        std::string plate;
        for (int l = 0; l < 3; ++l)
            plate += static_cast<char>('A' + random.below(26));
        fleet.push_back({plate + "-" + digits(random, 3), random.between(10000, 80000)});
    }
    TableWriter out(folder, tableAt(4));
    for (qint64 i = 0; i < count; ++i) {
        const std::string key = utf8(GuidKey(random));
        Car& car = fleet[random.below(fleet.size())];
        // Days rise with the row number, evenly across the window, with no shift off weekends.
        const qint64 day = i * kDays / std::max<qint64>(count, 1);
        // 5 to 120 units, plus 100 to 600 more when chance(0.1) is true.
        const qint64 distance = random.between(5, 120) + (random.chance(0.1) ? random.between(100, 600) : 0);
        // Each trip starts where the car's last one ended plus up to 40 unlogged units, so a car's
        // readings rise row by row and, since days rise too, in date order.
        const qint64 start = car.odometer + random.between(0, 40);
        const qint64 end = start + distance;
        car.odometer = end;
        // Trips over 400 end one to three days after they start.
        const qint64 endDay = day + (distance > 400 ? random.between(1, 3) : 0);
        const ProjectRow& project = projects[random.below(projects.size())];
        const ClientRow& client = clients[project.client];
        const std::string description = "Drive to " + client.name + " for " + pick(random, kTripPurposes);
        const std::string notes =
            random.chance(0.2) ? std::string("Tolls and parking claimed separately.") : std::string();

        out.text(1, key);
        out.text(2, car.plate);
        out.text(3, texts.dates[static_cast<size_t>(day)]);
        out.text(4, texts.dates[static_cast<size_t>(endDay)]);
        out.integer(5, start);
        out.integer(6, end);
        out.text(7, pick(random, kTripTypes));
        out.text(8, description);
        out.optionalText(9, notes);
        out.text(10, client.key);
        out.text(11, project.key);
        out.post();
    }
    out.commit();
}

} // namespace

Summary GenerateData(const Options& options) {
    QElapsedTimer timer;
    timer.start();
    const Sizes& sizes = options.sizes;
    // Checked before any file is touched, so bad sizes leave the folder unchanged.
    if (sizes.clients < 1 || sizes.projects < 1 || sizes.timesheets < 0 || sizes.accounts < 0 ||
        sizes.vehicles < 0)
        throw HoralynError(
            QStringLiteral("Need at least one client and one project, and no negative count."));
    const QString folder = paths::withDelimiter(options.folder);
    if (!QDir().mkpath(folder))
        throw HoralynError(QStringLiteral("Cannot create the folder %1.").arg(folder));
    // Without replace, the first existing file throws before anything is removed; with it, each
    // existing file is deleted.
    for (const TableDef& table : schema::tables()) {
        const QString path = datafiles::resolve(folder, table.qfileName());
        if (!QFileInfo::exists(path))
            continue;
        if (!options.replace)
            throw HoralynError(QStringLiteral("%1 already exists; choose an empty folder.").arg(path));
        if (!QFile::remove(path))
            throw HoralynError(QStringLiteral("Cannot remove %1.").arg(path));
    }
    // TableWriter opens files without creating them, so every table is made empty here first.
    for (const TableDef& table : schema::tables())
        CreateDataTable(folder, table.qfileName());

    // Clients come first and projects second because the later tables draw from the rows those two
    // keep in memory.
    const TextTables texts;
    const std::vector<ClientRow> clients = writeClients(folder, sizes.clients, options.seed);
    const std::vector<ProjectRow> projects =
        writeProjects(folder, sizes.projects, options.seed, clients, texts);
    writeTimesheets(folder, sizes.timesheets, options.seed, clients, projects, texts);
    writeAccounts(folder, sizes.accounts, options.seed, clients, projects, texts);
    writeVehicles(folder, sizes.vehicles, options.seed, clients, projects, texts);

    Summary summary;
    summary.written = sizes;
    // Sizes are read in schema order, the order generate_data's labels assume.
    for (size_t i = 0; i < schema::tables().size(); ++i)
        summary.fileBytes[i] = QFileInfo(folder + schema::tables()[i].qfileName()).size();
    // Covers checking, removing, creating and writing all five tables.
    summary.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return summary;
}

// A folder named in the variable is used as given, with a trailing slash added, and is neither
// generated nor checked, so the seed is ignored; otherwise the cached folder for the bench sizes
// is used.
QString BenchDataFolder(const char* environmentVariable, quint64 seed) {
    const QString given = qEnvironmentVariable(environmentVariable);
    if (given.isEmpty())
        return CachedDataFolder(BenchSizes(), seed);
    return given.endsWith(QLatin1Char('/')) ? given : given + QLatin1Char('/');
}

} // namespace datagen
