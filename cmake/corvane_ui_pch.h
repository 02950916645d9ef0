#pragma once
#include <QApplication>
#include <QWidget>
#include <QLabel>
#include <QPushButton>
#include <QBoxLayout>
#include <QPainter>
