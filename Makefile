# The entry points; everything else is CMake.
.PHONY: run test build package web run-web

build:
	scripts/install-deps.sh
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build

# make run ARGS="..." passes arguments to the app.
run: build
	scripts/run.sh $(ARGS)

test:
	scripts/test.sh

# The Debian package, build/kletka_<version>-<release>_<arch>.deb (README: Install).
package: build
	cmake --build build --target package

# The web app in build-web/web/ (README: The web app).
web:
	scripts/install-deps.sh --web
	scripts/web-build.sh build-web build

# The demo site on a free loopback port, serving the web app on the same origin.
run-web: web
	scripts/web-run.sh build-web build
