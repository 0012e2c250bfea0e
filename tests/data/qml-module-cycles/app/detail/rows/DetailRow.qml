import QtQuick
import Planted.List

Item {}
