/*
 * Checks the helper that stands between the pinboard editing views and the library: it turns
 * colour and symbol names into readable labels, looks boards up by id, and passes edits through
 * the view model to the engine. The edits are made on the helper and their results read back from
 * the engine, so a change that stopped halfway would show.
 */
#include "app/common/pinboard/PinboardEditing.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/core/models/LibraryRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

struct Label {
    QString name;
    QString label;
};

TEST(PinboardEditingTest, ColoursAndSymbolsReadAsWords)
{
    for (const Label &each : {Label{u"graphite"_s, u"Graphite"_s}, Label{u"teal"_s, u"Teal"_s}, Label{u"red"_s, u"Red"_s}})
        EXPECT_EQ(app::PinboardEditing::colourLabel(each.name), each.label);
    // The labels drop ".fill" wherever it occurs and turn dots into spaces. That is how
    // "circle.lefthalf.filled" loses five characters from its middle and becomes "circle
    // lefthalfed".
    for (const Label &each : {Label{u"briefcase.fill"_s, u"briefcase"_s},
                              Label{u"chevron.left.forwardslash.chevron.right"_s, u"chevron left forwardslash chevron right"_s},
                              Label{u"circle.lefthalf.filled"_s, u"circle lefthalfed"_s},
                              Label{u"mappin"_s, u"mappin"_s}})
        EXPECT_EQ(app::PinboardEditing::symbolLabel(each.name), each.label);
    EXPECT_EQ(app::PinboardEditing::colours().size(), 9);
    EXPECT_EQ(app::PinboardEditing::symbols().size(), 16);
}

TEST(PinboardEditingTest, EditsGoThroughTheModelAndBadInputChangesNothing)
{
    librarytest::LibraryRig lib;
    const std::unique_ptr<vavi::VaviLibraryViewModel> model = lib.viewModel();
    const vavi::Pinboard made = lib.engine().boards().add(u"Work"_s, u"blue"_s, u"star.fill"_s);
    const QString id = made.id.toString(QUuid::WithoutBraces);

    app::PinboardEditing editing;
    // Attached before the model is set, so a notice sent by that step is counted as well.
    QSignalSpy published(&editing, &app::PinboardEditing::boardsChanged);
    editing.setModelObject(model.get());
    EXPECT_EQ(editing.board(id).value(u"name"_s).toString(), u"Work"_s);
    EXPECT_TRUE(editing.board(u"not an id"_s).isEmpty());

    // Four edits to refuse: a colour and a symbol outside the lists, a name of spaces, and an id
    // no board has. Comparing the whole board afterwards catches a change to any field.
    editing.recolour(id, u"magenta"_s);
    editing.setSymbol(id, u"skull"_s);
    editing.rename(id, u"   "_s);
    editing.rename(u"{00000000-0000-0000-0000-000000000001}"_s, u"Elsewhere"_s);
    EXPECT_EQ(lib.engine().pinboards().value(0), made) << "nothing outside the lists, no blank name";

    editing.recolour(id, u"teal"_s);
    editing.setSymbol(id, u"link"_s);
    const QString long_(10'000, u'x');
    // Trimming comes before cutting: cut first, the two leading spaces would use up part of the 60
    // and leave 58 letters.
    editing.rename(id, u"  "_s + long_ + u"\n"_s);
    const vavi::Pinboard changed = lib.engine().pinboards().value(0);
    EXPECT_EQ(changed.color, u"teal"_s);
    EXPECT_EQ(changed.symbol, u"link"_s);
    EXPECT_EQ(changed.name, QString(60, u'x')) << "trimmed and cut to what a board's name holds";
    EXPECT_GE(published.size(), 3);

    // The library is showing the board about to go, so removal must also move it back to the full
    // history.
    model->setSection(vavi::VaviLibrarySection::pinboard(made.id));
    editing.remove(id);
    EXPECT_TRUE(lib.engine().pinboards().isEmpty());
    EXPECT_EQ(model->section(), vavi::VaviLibrarySection::all());
    EXPECT_TRUE(editing.board(id).isEmpty());
    // A second removal of the same board must pass quietly.
    editing.remove(id);

    editing.setModelObject(&editing);
    EXPECT_EQ(editing.modelObject(), nullptr) << "anything but a view model is none";
}

} // namespace
