import QtQuick
import Planted.Common
import Planted.Detail

Item {}
