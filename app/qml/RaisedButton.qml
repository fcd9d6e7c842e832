import QtQuick

// The raised button of both themes: corners of radius 10 and white text.
ChoiceButton {
    selected: true
}
