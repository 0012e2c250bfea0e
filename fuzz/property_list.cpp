// libFuzzer target for the XML property list reader: any bytes must give nothing or a map,
// without a crash, a hang or memory beyond the input's own order.
#include "FuzzInput.h"

#include "kit/widgets/system/PropertyList.h"

#include <QVariantMap>

PELLMAR_FUZZ_TARGET(property_list)
{
    static_cast<void>(kit::PropertyList::parse(fuzz::bytes(data, size)));
    return 0;
}
