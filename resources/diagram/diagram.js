"use strict";
// Draws the diagram the program hands over through the channel, and each new version of it, and
// reports the outcome. The engine runs at its strict level: labels are sanitised and the diagram's
// own click handlers and scripts never run.
(function () {
  const area = document.getElementById("diagram");
  const download = document.getElementById("download");
  let latest = 0;
  let bridge = null;

  function drawnHeight() {
    return Math.ceil(document.documentElement.getBoundingClientRect().height);
  }

  async function draw(source, theme, drawing) {
    try {
      mermaid.initialize({
        startOnLoad: false,
        securityLevel: "strict",
        theme: theme,
        suppressErrorRendering: true,
        fontFamily: "Inter, sans-serif",
      });
      const result = await mermaid.render("corvane-diagram-" + drawing, source);
      if (drawing !== latest) {
        return;
      }
      area.innerHTML = result.svg;
      download.hidden = false;
      bridge.rendered(result.svg, drawnHeight(), drawing);
    } catch (error) {
      if (drawing === latest) {
        bridge.failed(String(error && error.message ? error.message : error), drawing);
      }
    }
  }

  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.diagram;
    if (bridge.dark) {
      document.body.classList.add("dark");
    }
    download.addEventListener("click", function () {
      bridge.download();
    });
    let reported = 0;
    new ResizeObserver(function () {
      const height = drawnHeight();
      if (height !== reported) {
        reported = height;
        bridge.resized(height);
      }
    }).observe(area);
    let requested = -1;
    function fetchAndDraw() {
      bridge.current(function (diagram) {
        if (diagram.drawing === requested) {
          return;
        }
        requested = diagram.drawing;
        latest = diagram.drawing;
        draw(diagram.source, diagram.theme, diagram.drawing);
      });
    }
    // Connected before the first fetch: a change after the fetch arrives as a signal.
    bridge.diagramChanged.connect(fetchAndDraw);
    fetchAndDraw();
  });
})();
