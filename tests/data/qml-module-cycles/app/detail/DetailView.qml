import QtQuick
import Planted.Common

Item {}
