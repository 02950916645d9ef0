/*
 * Checks how fetch, count and batchDelete on a store context pick records, using five BrainItemNew
 * rows that SetUp saves for each test. names() turns a fetch into a list of texts, so both the
 * records chosen and their positions are compared. The tests cover filter and sort results,
 * refusal of unknown field names, and the notice sent after a bulk delete.
 */
#include "StoreTestSupport.h"

#include "store/Entities.h"

using namespace corvane;
using namespace corvane::storetest;

namespace store_fetch_test {

class FetchTest : public MainStoreFixture
{
protected:
    void SetUp() override
    {
        MainStoreFixture::SetUp();
        ObjectStore& s = openMain();
        // The rows are inserted out of size order, so a sort by size (Beta, empty, Alpha, absent,
        // quoted text) differs from insertion order. The third row's name is present but empty,
        // while the fourth has none; filters have to tell the two apart.
        auto add = [&s](std::optional<QString> name, std::optional<QString> sharedID, int size) {
            BrainItemNew b;
            b.name = std::move(name);
            b.sharedID = std::move(sharedID);
            b.size = size;
            s.viewContext().insert(b);
        };
        add(QStringLiteral("Alpha"), QStringLiteral("owner/1"), 30);
        add(QStringLiteral("Beta"), std::nullopt, 10);
        add(QString(), QStringLiteral("owner/2"), 20);
        add(std::nullopt, std::nullopt, 40);
        add(QStringLiteral("x' OR 1=1 --"), std::nullopt, 50);
        ASSERT_TRUE(s.save());
    }

    QStringList names(const FetchRequest& request)
    {
        auto rows = store->viewContext().fetch<BrainItemNew>(request);
        // A failed fetch is reported here and then yields an empty list, so cases that expect no
        // rows cannot pass by failing.
        EXPECT_TRUE(rows) << (rows ? "" : rows.error().describe().toStdString());
        QStringList out;
        for (const BrainItemNew& b : rows.valueOr({})) {
            out.append(b.name ? *b.name : QStringLiteral("<none>"));
        }
        return out;
    }
};

} // namespace store_fetch_test

using namespace store_fetch_test;

TEST_F(FetchTest, FiltersAndSortOrdersSelectTheRightRecords)
{
    auto bySize = [](Predicate p) {
        FetchRequest r;
        r.predicate = std::move(p);
        r.sort = { { QStringLiteral("size"), true } };
        return r;
    };
    struct Case
    {
        const char* name;
        FetchRequest request;
        QStringList expected;
    };
    // SQL's own inequality test drops NULL rows, yet the not-equals case expects the absent name
    // to stay. In the and/or/not case the left side picks Alpha and the quoted text, since Beta
    // has size 10, and owner/2 adds the empty name; by size that is 20, 30, 50.
    const std::vector<Case> cases = {
        { "everything, in insertion order", {}, texts({ "Alpha", "Beta", "", "<none>", "x' OR 1=1 --" }) },
        { "equals", bySize(Predicate::equals(QStringLiteral("name"), QStringLiteral("Beta"))), texts({ "Beta" }) },
        { "outside text stays a value",
            bySize(Predicate::equals(QStringLiteral("name"), QStringLiteral("x' OR 1=1 --"))),
            texts({ "x' OR 1=1 --" }) },
        { "not equals keeps absent values",
            bySize(Predicate::notEquals(QStringLiteral("name"), QStringLiteral("Beta"))),
            texts({ "", "Alpha", "<none>", "x' OR 1=1 --" }) },
        { "has text", bySize(Predicate::hasText(QStringLiteral("name"))), texts({ "Beta", "Alpha", "x' OR 1=1 --" }) },
        { "is null", bySize(Predicate::isNull(QStringLiteral("sharedID"))),
            texts({ "Beta", "<none>", "x' OR 1=1 --" }) },
        { "contains is case-sensitive", bySize(Predicate::contains(QStringLiteral("name"), QStringLiteral("lph"))),
            texts({ "Alpha" }) },
        { "contains nothing for other case",
            bySize(Predicate::contains(QStringLiteral("name"), QStringLiteral("ALPH"))), {} },
        { "in", bySize(Predicate::in(QStringLiteral("size"), { 10, 40 })), texts({ "Beta", "<none>" }) },
        { "in an empty list", bySize(Predicate::in(QStringLiteral("size"), {})), {} },
        { "and/or/not",
            bySize((Predicate::hasText(QStringLiteral("name")) && !Predicate::equals(QStringLiteral("size"), 10))
                || Predicate::equals(QStringLiteral("sharedID"), QStringLiteral("owner/2"))),
            texts({ "", "Alpha", "x' OR 1=1 --" }) },
        { "descending with limit and offset",
            [] {
                // Sizes descend 50, 40, 30, 20, 10; skipping one and taking two leaves 40 and 30.
                FetchRequest r;
                r.sort = { { QStringLiteral("size"), false } };
                r.limit = 2;
                r.offset = 1;
                return r;
            }(),
            texts({ "<none>", "Alpha" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(c.request), c.expected);
    }
    EXPECT_EQ(store->viewContext().count<BrainItemNew>(Predicate::hasText(QStringLiteral("sharedID"))).valueOr(-1), 2);
}

// Values can be bound as parameters but column names cannot, so a name has to match a known
// attribute before it goes into a statement. Filter and sort are tested apart, as both bring in
// names.
TEST_F(FetchTest, UnknownAttributeNamesAreRefusedBeforeAnySqlRuns)
{
    FetchRequest byField;
    byField.predicate = Predicate::equals(QStringLiteral("name\" OR 1=1 --"), 1);
    auto rows = store->viewContext().fetch<BrainItemNew>(byField);
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().code(), UnknownField);

    FetchRequest bySort;
    bySort.sort = { { QStringLiteral("(SELECT 1)"), true } };
    auto sorted = store->viewContext().fetch<BrainItemNew>(bySort);
    ASSERT_FALSE(sorted);
    EXPECT_EQ(sorted.error().code(), UnknownField);
}

TEST_F(FetchTest, BatchDeleteRemovesMatchesAtOnceAndAnnouncesThem)
{
    QList<StoreChanges> heard;
    QObject observer;
    QObject::connect(
        store.get(), &ObjectStore::didSave, &observer, [&heard](const StoreChanges& c) { heard.append(c); });
    // Beta, the absent name and the quoted text lack a sharedID, which gives three. No save()
    // follows, so the delete itself has to send the single didSave notice.
    auto removed = store->viewContext().batchDelete<BrainItemNew>(Predicate::isNull(QStringLiteral("sharedID")));
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 3);
    EXPECT_EQ(names({}), texts({ "Alpha", "" }));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].deleted.size(), 3);
}
