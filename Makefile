# The entry points; everything else is CMake.
.PHONY: run test build package fuzz web run-web

build:
	scripts/install-deps.sh
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build

# make run ARGS="..." passes arguments to the app.
run: build
	scripts/run.sh $(ARGS)

test:
	scripts/test.sh

# make fuzz SECONDS=600 JOBS=4: exploratory fuzzing, SECONDS per target, JOBS targets at once
# (README: Testing details). Findings go to .fuzz/<target>/artifacts/.
SECONDS ?= 600
fuzz:
	cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DKLETKA_SANITIZE=ON -DKLETKA_FUZZ=ON -DKLETKA_BENCH=OFF >/dev/null
	cmake --build build-san
	scripts/fuzz.sh explore $(SECONDS) $(JOBS)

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
